/*
 * Ties scenes, time, input and drawing together. Scene changes wait in pending_ and are taken over
 * by applyPendingScene(), at the start and end of step(). Whatever alters the picture here bumps
 * the scene revision, which render() compares with the one last drawn to decide whether to draw at
 * all. Input is turned into design points through the same resolution_ that drawing uses.
 */
#include "engine/director.h"

#include "engine/render_context.h"
#include "engine/scene.h"
#include "engine/scene_revision.h"
#include "platform/log.h"
#include "platform/renderer.h"

namespace velmora {
namespace {
Director* g_current = nullptr;
}

// frames_ is built on textures_, so textures_ must stay declared before it in the class.
Director::Director(Renderer& renderer) : renderer_(renderer), textures_(renderer), frames_(textures_), glyphs_(renderer) {
    if (g_current != nullptr) log::warn("engine: a second director replaces the first");
    g_current = this;
    resolution_ = DesignResolution::forFrame(renderer.outputWidth(), renderer.outputHeight());
}

Director::~Director() {
    // Touches end while the scene that holds them is still alive. The scenes are then let go
    // before the caches and the scheduler, which are destroyed after this body, and g_current
    // stays set so onExit() can still reach the director.
    events_.cancelAllTouches();
    if (running_ && running_->isRunning()) running_->onExit();
    running_.reset();
    pending_.reset();
    // A later director may have taken the place already; its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

Director* Director::current() { return g_current; }

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    pending_ = std::move(scene);
    if (!running_) applyPendingScene();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    // Only the latest request counts: a second one before the change is applied drops the first.
    if (scene) pending_ = std::move(scene);
}

void Director::applyPendingScene() {
    if (!pending_) return;
    // A finger held on the old scene lets go of it.
    events_.cancelAllTouches();
    // Both moves come before any callback, so pending_ is empty by then and a scene queued from
    // onExit() or onEnter() is kept for the next call.
    std::shared_ptr<Scene> old = std::move(running_);
    running_ = std::move(pending_);
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    running_->onEnter();
    ++sceneSerial_;
    scene_revision::bump();
    // The old scene and everything in it go here, unless someone still holds them; then
    // the sheets the new scene does not use give their pixels back.
    old.reset();
    // Must follow old.reset(), or the old scene's frames would still count as used.
    frames_.releaseUnusedSheets();
}

void Director::step(float dt) {
    ++ticks_;
    applyPendingScene();
    scheduler_.step(dt);
    applyPendingScene();
}

void Director::setClearColor(Color4B color) {
    // Setting the same colour again must not bump the revision, or an idle screen would be
    // redrawn.
    if (color == clearColor_) return;
    clearColor_ = color;
    scene_revision::bump();
}

bool Director::frameIsCurrent() const {
    // The revision alone is not enough: nothing may have been drawn yet, or the output may have
    // been damaged outside the scene.
    return skipUnchanged_ && drawnOnce_ && drawnRevision_ == scene_revision::current() && !renderer_.outputDamaged();
}

void Director::drawScene() {
    if (running_) {
        // With bars the picture goes into its viewport, which also clips what hangs over.
        const PixelRect& v = resolution_.viewport;
        const bool bars = resolution_.hasBars();
        const SDL_Rect area{v.x, v.y, v.width, v.height};
        if (bars) renderer_.setViewport(&area);
        RenderContext context(renderer_, resolution_.designToViewport(), static_cast<float>(v.width),
                              static_cast<float>(v.height));
        running_->visit(context, AffineTransform::identity(), 255, colors::kWhite);
        if (bars) renderer_.setViewport(nullptr);
    }
    drawnOnce_ = true;
    // Read after the visit, so a bump made while drawing does not force another frame. Screenshots
    // come through here too and count as the last drawn frame.
    drawnRevision_ = scene_revision::current();
    ++framesDrawn_;
}

bool Director::render() {
    if (frameIsCurrent()) {
        renderer_.idleFrame();
        return false;
    }
    renderer_.beginFrame(SDL_Color{clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a});
    drawScene();
    renderer_.endFrame();
    noteShownScene();
    return true;
}

void Director::noteShownScene() {
    // A named scene's first picture is logged, so a start-up can be timed from outside.
    if (shownSceneSerial_ == sceneSerial_) return;
    // Stored even for a scene without a name, so the check above ends early on later frames.
    shownSceneSerial_ = sceneSerial_;
    if (running_ && !running_->getName().empty()) log::info("on screen: " + running_->getName());
}

bool Director::saveScreenshot(const std::string& path) {
    renderer_.beginFrame(SDL_Color{clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a});
    drawScene();
    return renderer_.endFrameWithScreenshot(path);
}

void Director::setFrameSize(int width, int height) {
    // Only scale and viewport follow the frame. A 1920x1080 layout in a 1280x960 frame gets scale
    // 2/3 and a 1280x720 viewport 120 pixels down.
    resolution_ = resolution_.refitTo(width, height);
    scene_revision::bump();
}

void Director::chooseLayout(int width, int height) {
    resolution_ = DesignResolution::forFrame(width, height);
    scene_revision::bump();
}

bool Director::dispatchKey(KeyCode key, bool pressed) { return events_.dispatchKey(running_.get(), key, pressed); }

bool Director::dispatchTouch(TouchPhase phase, int id, Vec2 designPoint) {
    return events_.dispatchTouch(running_.get(), phase, id, designPoint);
}

void Director::handleInput(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    // Event positions are fractions of the frame from the top left. In an unscaled 1920x1080 frame
    // (0.5, 0.25) becomes (960, 810), as design y points up.
    const Vec2 point = resolution_.frameFractionToDesign(event.x, event.y);
    switch (event.kind) {
        case Kind::KeyDown: dispatchKey(event.key, true); break;
        case Kind::KeyUp: dispatchKey(event.key, false); break;
        case Kind::TouchDown: dispatchTouch(TouchPhase::Began, event.touchId, point); break;
        case Kind::TouchMove: dispatchTouch(TouchPhase::Moved, event.touchId, point); break;
        case Kind::TouchUp: dispatchTouch(TouchPhase::Ended, event.touchId, point); break;
        case Kind::TouchCancel: dispatchTouch(TouchPhase::Cancelled, event.touchId, point); break;
        case Kind::Resized: {
            // The renderer knows the drawable's pixels (high-DPI windows have more pixels
            // than window points); the event's size stands in when it reports none.
            const int w = renderer_.outputWidth() > 0 ? renderer_.outputWidth() : event.width;
            const int h = renderer_.outputHeight() > 0 ? renderer_.outputHeight() : event.height;
            setFrameSize(w, h);
            break;
        }
        case Kind::FocusLost: ++focusLosses_; break;
        case Kind::ToggleFullscreen:
        case Kind::Quit: break;
    }
}

}  // namespace velmora
