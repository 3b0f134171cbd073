#include "shell/app.h"

#include <cstdio>

namespace velmora {
int runApp(int, char**) {
    std::fprintf(stderr, "velmora: start-up is not wired yet\n");
    return 1;
}
}  // namespace velmora
