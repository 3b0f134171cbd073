#pragma once
// Which SDL renderer a window draws with. A real GPU draws through SDL's accelerated
// renderer; without one the game draws with SDL's own software renderer and tells SDL not
// to put its window picture through OpenGL (SDL_FRAMEBUFFER_ACCELERATION=0): software
// OpenGL (Mesa's llvmpipe or softpipe) costs about 95 MiB, 100 ms of start-up and a dozen
// busy threads, and draws no faster than SDL alone. The choice is logged.
#include <filesystem>
#include <functional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace velmora {

enum class RendererKind { Automatic, Software, Accelerated };

// "auto", "software" or "accelerated".
bool parseRendererKind(const std::string& text, RendererKind& kind);
const char* rendererKindName(RendererKind kind);

// Whether the machine shows a GPU device at all (a DRM render node or card under dri).
// Where the system keeps no such folder, a GPU is assumed and the driver's name decides.
bool machineShowsGpu(const std::filesystem::path& dri = "/dev/dri");
// Whether an OpenGL renderer string names a software rasteriser (llvmpipe, softpipe, swrast).
bool isSoftwareGl(const std::string& glRenderer);

struct WindowRenderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string description;  // what was chosen and why, as logged
};

// Opens the window (makeWindow may be called twice: a window that held a software OpenGL
// context is remade without it) and its renderer of the kind asked for. Falls back to the
// software renderer when the accelerated one cannot be made. Both null when nothing works.
WindowRenderer openWindowRenderer(const std::function<SDL_Window*()>& makeWindow, RendererKind kind, bool vsync);

}  // namespace velmora
