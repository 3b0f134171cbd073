#pragma once
// Runs one scene at a time (a change replaces it; there is no stack), owns the design
// resolution, the scheduler, the event dispatcher and the texture and frame caches, and
// draws. One director exists at a time; screens reach it through Director::current().
//
// step(dt) runs one tick: a queued scene change is applied first, then the scheduler
// (actions, updates, timers), then a change queued during the tick. render() draws the
// running scene and changes nothing; when nothing drawn has changed since the frame it
// last showed, it draws nothing and lets the renderer wait out the frame instead, so an
// idle screen costs next to no CPU. Screenshots always draw.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/design_resolution.h"
#include "engine/event_dispatcher.h"
#include "engine/glyph_atlas.h"
#include "engine/scheduler.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "platform/input_event.h"

namespace velmora {

class Renderer;
class Scene;

class Director {
public:
    // The renderer (a window's, the headless one or the null one) must outlive the
    // director. The frame size starts as the renderer's output size.
    explicit Director(Renderer& renderer);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The live director, or nullptr.
    static Director* current();

    // ---- scenes ----
    // The first scene: shown at once when nothing runs yet, else queued like replaceScene.
    void runWithScene(std::shared_ptr<Scene> scene);
    // Queued: the old scene leaves and the new one enters between ticks.
    void replaceScene(std::shared_ptr<Scene> scene);
    const std::shared_ptr<Scene>& getRunningScene() const { return running_; }
    bool hasPendingScene() const { return pending_ != nullptr; }

    // ---- time ----
    void step(float dt);
    double getTotalTime() const { return scheduler_.now(); }
    long long getTicks() const { return ticks_; }

    // ---- drawing ----
    // True when it drew and presented a frame, false when the shown one is still right.
    bool render();
    // Off, every render() draws (tests compare against it). On by default.
    void setSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    bool skipsUnchangedFrames() const { return skipUnchanged_; }
    // Frames drawn and presented by render() and screenshots so far.
    long long getFramesDrawn() const { return framesDrawn_; }
    // Draws the running scene and writes it as a PNG. False (logged) when it cannot.
    bool saveScreenshot(const std::string& path);
    void setClearColor(Color4B color);

    // ---- resolution ----
    // The frame's new size in pixels (a resize, full screen, another monitor): the layout
    // the game started with stays, scaled evenly into the frame with bars.
    void setFrameSize(int width, int height);
    // Chooses the layout anew for a frame of this size (as at start-up). Screens already
    // built keep the places they took from the old visible size.
    void chooseLayout(int width, int height);
    const DesignResolution& resolution() const { return resolution_; }
    Size getVisibleSize() const { return resolution_.visibleSize; }
    Vec2 getVisibleOrigin() const { return resolution_.visibleOrigin; }
    // The design size (1920x1080).
    Size getDesignSize() const { return DesignResolution::kDesignSize; }
    Size getWinSize() const { return resolution_.visibleSize; }

    // ---- input ----
    // Key and touch events in design points, delivered to the running scene's listeners.
    bool dispatchKey(KeyCode key, bool pressed);
    bool dispatchTouch(TouchPhase phase, int id, Vec2 designPoint);
    // An event from the platform's input mapper: keys and touches are delivered (touch
    // points converted to design points), a resize re-applies the policy. Quit and F11 are
    // the shell's.
    void handleInput(const InputEvent& event);
    // How often the window lost the focus (or was minimised) so far; a screen that must
    // hold itself then compares it with the count it saw last.
    long long focusLosses() const { return focusLosses_; }

    // ---- ending ----
    // Asks the shell to end the application (after the current frame).
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    Scheduler& getScheduler() { return scheduler_; }
    EventDispatcher& getEventDispatcher() { return events_; }
    TextureCache& getTextureCache() { return textures_; }
    SpriteFrameCache& getSpriteFrameCache() { return frames_; }
    GlyphAtlas& getGlyphAtlas() { return glyphs_; }
    Renderer& getRenderer() { return renderer_; }

private:
    void applyPendingScene();
    // Draws the running scene into the renderer's frame (begun by the caller).
    void drawScene();
    bool frameIsCurrent() const;
    void noteShownScene();

    Renderer& renderer_;
    Scheduler scheduler_;
    EventDispatcher events_;
    TextureCache textures_;
    SpriteFrameCache frames_;
    GlyphAtlas glyphs_;
    DesignResolution resolution_;
    std::shared_ptr<Scene> running_;
    long long sceneSerial_ = 0;       // scenes run so far
    long long shownSceneSerial_ = 0;  // the one of them last presented
    std::shared_ptr<Scene> pending_;
    Color4B clearColor_{0, 0, 0, 255};
    long long ticks_ = 0;
    bool ending_ = false;
    bool skipUnchanged_ = true;
    bool drawnOnce_ = false;
    uint64_t drawnRevision_ = 0;  // the scene revision the shown frame has
    long long framesDrawn_ = 0;
    long long focusLosses_ = 0;
};

}  // namespace velmora
