// The velmora binary only wires things up; the game lives in the libraries.
#include <cstdio>
#include <string_view>

#include "shell/app.h"

int main(int argc, char** argv) {
    // Answered before anything starts, so packaging scripts and users can ask without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::printf("velmora %s\n", VELMORA_VERSION);
            return 0;
        }
    }
    return velmora::runApp(argc, argv);
}
