// Linked into every test binary: SDL uses its dummy video and audio drivers unless the
// person running the tests chose others, so no test opens a real window or sound device.
#include <cstdlib>

namespace {
const bool kDriversChosen = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
