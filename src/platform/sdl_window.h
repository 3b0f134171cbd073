#pragma once
// The game's window: resizable, vsync'd, with F11 toggling desktop fullscreen. Owns the
// SDL_Window and its SDL_Renderer; the renderer presents to the window.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/renderer_choice.h"
#include "platform/sdl_renderer.h"

struct SDL_Window;
union SDL_Event;

namespace velmora {

struct WindowOptions {
    std::string title = "Velmora";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Accelerated where there is a real GPU, software otherwise, or forced either way.
    RendererKind renderer = RendererKind::Automatic;
};

class SdlWindow {
public:
    // nullptr (and logged) when no window can be opened; SDL video must be initialised.
    static std::unique_ptr<SdlWindow> create(const WindowOptions& options);
    // Settings for SDL's video start, called before SDL_Init(SDL_INIT_VIDEO).
    static void prepareVideoStart();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Waits, the first time, until the window's first picture is shown (see touchPixels_).
    Renderer& renderer();
    // The renderer while the first picture may still be on its way: for setting up (making
    // textures, sizing the design) only. Nothing may draw, present or poll events before
    // waitForFirstPicture() or renderer() has returned.
    Renderer& rendererForSetUp() { return *renderer_; }
    void waitForFirstPicture();
    SDL_Window* sdl() const { return window_; }
    uint32_t windowId() const;

    // Size in window coordinates (what mouse events use).
    int width() const;
    int height() const;
    bool isFullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    // Asks for a window of this size (the window manager may give another).
    void setSize(int width, int height);

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* sdlRenderer);
    // Marks the renderer's picture lost when the window is exposed, shown or resized.
    static int watchWindowEvents(void* self, SDL_Event* event);
    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    // The window's first picture, beside the rest of the start-up: every page of its
    // pixels touched once, and the pixels shown once (black).
    std::thread touchPixels_;
    std::thread showPixels_;
};

}  // namespace velmora
