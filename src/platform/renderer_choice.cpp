/*
 * Opens a window together with the SDL renderer that will draw into it, and settles whether that
 * renderer is accelerated or software. openWindowRenderer first decides whether a GPU is worth
 * trying, from the kind asked for and, for Automatic, from the device folder. An accelerated
 * renderer that then reports a software OpenGL driver is dropped along with its window, unless
 * acceleration was asked for by name. The other paths that have a window end in software(), and
 * the description built on the way is logged once a renderer exists.
 */
#include "platform/renderer_choice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace velmora {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, without pulling in the GL headers

std::string lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so the character arrives as
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The GL_RENDERER string of an OpenGL-based SDL renderer, empty for any other.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
    const std::string name = info.name;
    // A prefix test: "opengl" and "opengles2" both pass, while "direct3d" or "software" give an
    // empty string.
    if (name.rfind("opengl", 0) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

std::string rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr ? info.name : "unknown";
}

SDL_Renderer* software(SDL_Window* window, Uint32 vsync) {
    // The window's picture goes straight to the display, not through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
}

}  // namespace

// Matches exactly, case included; on false, kind keeps the value the caller gave it.
bool parseRendererKind(const std::string& text, RendererKind& kind) {
    if (text == "auto") kind = RendererKind::Automatic;
    else if (text == "software") kind = RendererKind::Software;
    else if (text == "accelerated") kind = RendererKind::Accelerated;
    else return false;
    return true;
}

const char* rendererKindName(RendererKind kind) {
    switch (kind) {
        case RendererKind::Software: return "software";
        case RendererKind::Accelerated: return "accelerated";
        case RendererKind::Automatic: break;
    }
    return "auto";
}

bool machineShowsGpu(const std::filesystem::path& dri) {
    std::error_code ec;
    if (!std::filesystem::exists(dri.parent_path(), ec)) return true;  // no such layout here: let the driver tell
    // With ec passed, a folder that is missing or cannot be opened gives an empty loop instead of
    // an exception, and so no GPU.
    for (const auto& entry : std::filesystem::directory_iterator(dri, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

bool isSoftwareGl(const std::string& glRenderer) {
    const std::string text = lower(glRenderer);
    return text.find("llvmpipe") != std::string::npos || text.find("softpipe") != std::string::npos ||
           text.find("swrast") != std::string::npos || text.find("software rasterizer") != std::string::npos;
}

WindowRenderer openWindowRenderer(const std::function<SDL_Window*()>& makeWindow, RendererKind kind, bool vsync) {
    const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    WindowRenderer out;
    const bool tryGpu = kind == RendererKind::Accelerated || (kind == RendererKind::Automatic && machineShowsGpu());
    out.window = makeWindow();
    if (out.window == nullptr) return out;
    if (tryGpu) {
        out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
        if (out.renderer != nullptr) {
            const std::string gl = glRendererOf(out.renderer);
            const std::string what = rendererName(out.renderer) + (gl.empty() ? "" : " on " + gl);
            // An empty gl, as a renderer not based on OpenGL gives, passes as hardware, since
            // isSoftwareGl finds no match in it.
            if (kind == RendererKind::Accelerated || !isSoftwareGl(gl)) {
                out.description = "accelerated (" + what + ")" +
                                  (kind == RendererKind::Accelerated ? ", as asked" : "");
                log::info("renderer: " + out.description);
                return out;
            }
            // Software OpenGL is no GPU: a fresh window without it draws in software.
            SDL_DestroyRenderer(out.renderer);
            // Nulled before the window is remade, so the early return below hands back two nulls
            // and no dangling renderer.
            out.renderer = nullptr;
            SDL_DestroyWindow(out.window);
            out.window = makeWindow();
            if (out.window == nullptr) return out;
            out.description = "software (" + what + " is no GPU)";
        } else {
            // SDL's error text is read before software() makes further SDL calls that could
            // replace it.
            out.description = std::string("software (no accelerated renderer: ") + SDL_GetError() + ")";
        }
    } else {
        out.description = kind == RendererKind::Software ? "software, as asked" : "software (no GPU device)";
    }
    out.renderer = software(out.window, vsyncFlag);
    if (out.renderer == nullptr) {
        // A window that nothing can draw into is not handed out: both pointers come back null, and
        // only the description stays.
        SDL_DestroyWindow(out.window);
        out.window = nullptr;
        return out;
    }
    log::info("renderer: " + out.description);
    return out;
}

}  // namespace velmora
