#include "platform/sdl_window.h"

#include <SDL2/SDL.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/log.h"

namespace velmora {
namespace {
// Assumed when the display does not say how often it refreshes.
constexpr int kDefaultRefreshRate = 60;

// The session bus's socket where D-Bus looks when no address is named.
bool sessionBusAtUsualPlace() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat info {};
    return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}
}  // namespace

void SdlWindow::prepareVideoStart() {
    // The game reads no typed text, only keys, so X's compose table (thousands of lines
    // parsed while SDL opens the input method: about 12 ms of every start) is not needed.
    // A player's own setting is kept.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // With no session bus to be found, D-Bus would fork and try to start one (dbus-launch)
    // while SDL starts: a few ms of every start on a machine without a desktop session,
    // for nothing the game uses. A bus that is there (named, or at its usual place) is used.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && !sessionBusAtUsualPlace())
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    bool windowFailed = false;
    auto makeWindow = [&]() -> SDL_Window* {
        SDL_Window* made = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            options.width, options.height, flags);
        windowFailed = made == nullptr;
        return made;
    };
    const WindowRenderer opened = openWindowRenderer(makeWindow, options.renderer, options.vsync);
    if (opened.window == nullptr || opened.renderer == nullptr) {
        log::error(std::string(windowFailed ? "cannot open the window: " : "cannot make the window's renderer: ") +
                   SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = opened.window;
    SDL_Renderer* renderer = opened.renderer;
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* sdlRenderer)
    : window_(window), sdlRenderer_(sdlRenderer), renderer_(std::make_unique<SdlRenderer>(sdlRenderer)) {
    // At most one frame per refresh, drawn or not, also where vsync does not hold it back.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    renderer_->setRefreshPeriod(1.0 / (known ? mode.refresh_rate : kDefaultRefreshRate));
    // Drawing in software straight into the window: a frame redraws and shows only what
    // changed. (A GPU redraws whole frames for next to nothing, and may swap buffers.)
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software) renderer_->showOnlyDamage(window_);
    SDL_AddEventWatch(&SdlWindow::watchWindowEvents, this);
    // The window's pixels are fresh shared memory: the first access to each page costs a
    // fault, here and in the display server the first time it copies them (about 8 MB at
    // 1920x1080: some 10 ms each). Both are paid on threads of their own, side by side,
    // while the start-up goes on: one touches the pixels (writing the zeros they hold), the
    // other shows them once (black). The first frame's clear and present no longer wait.
    // Until they are done the window is theirs: the game only makes textures
    // (rendererForSetUp) and then waits for them.
    if (SDL_Surface* pixels = software ? SDL_GetWindowSurface(window_) : nullptr) {
        void* memory = pixels->pixels;
        const size_t bytes = static_cast<size_t>(pixels->pitch) * static_cast<size_t>(pixels->h);
        touchPixels_ = std::thread([memory, bytes] { std::memset(memory, 0, bytes); });
        showPixels_ = std::thread([window] { SDL_UpdateWindowSurface(window); });
    }
}

int SdlWindow::watchWindowEvents(void* self, SDL_Event* event) {
    auto* window = static_cast<SdlWindow*>(self);
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != window->windowId()) return 1;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: window->renderer_->markOutputDamaged(); break;
        default: break;
    }
    return 1;
}

Renderer& SdlWindow::renderer() {
    waitForFirstPicture();
    return *renderer_;
}

void SdlWindow::waitForFirstPicture() {
    if (touchPixels_.joinable()) touchPixels_.join();
    if (showPixels_.joinable()) showPixels_.join();
}

SdlWindow::~SdlWindow() {
    waitForFirstPicture();
    SDL_DelEventWatch(&SdlWindow::watchWindowEvents, this);
    renderer_.reset();  // detaches the textures first
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
}

uint32_t SdlWindow::windowId() const { return SDL_GetWindowID(window_); }

int SdlWindow::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

bool SdlWindow::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::setFullscreen(bool on) {
    waitForFirstPicture();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warn(std::string("cannot change fullscreen: ") + SDL_GetError());
}

void SdlWindow::setSize(int width, int height) {
    waitForFirstPicture();
    if (isFullscreen()) setFullscreen(false);
    SDL_SetWindowSize(window_, width, height);
}

}  // namespace velmora
