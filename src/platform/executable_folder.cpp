#include "platform/executable_folder.h"

#include <SDL.h>

namespace velmora {

std::filesystem::path executableFolder() {
    // SDL_GetBasePath needs no SDL_Init and knows each system's own way of asking.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

}  // namespace velmora
