#pragma once
// The first scene. Shows nothing; builds the objects that live for the whole run in a fixed
// order (the profile, the stamina manager's place, the sound), and 0.01 s later preloads
// the sounds, loads every sprite sheet, starts the background music when the player left
// it on, and gives way to the first-run guide or the hub.
#include <array>
#include <memory>

#include "engine/scene.h"
#include "shell/launch_options.h"

namespace velmora {

class AudioOutput;
class Clock;
class HostBridge;
class KeyValueStore;
class RandomSource;
namespace shell {
struct ProcessObjects;
}

// The sheets every screen draws from, loaded once, in this order, for the whole run.
inline constexpr std::array<const char*, 13> kSpriteSheets = {
    "plist/main/main",       "plist/gameLayer/gameLayer", "plist/dialog/dialog", "plist/weapon/weapon",
    "plist/alien/alien",     "plist/item/item",           "plist/new3/new3",     "plist/tvnew/tvnew",
    "plist/suggest/suggest", "plist/setmeal/setmeal",     "plist/sign/sign",     "plist/bullet/bullet",
    "plist/effect/effect",
};

// What the splash builds the run's objects from; all of it outlives the splash.
struct SplashContext {
    KeyValueStore& store;
    Clock& clock;
    RandomSource& random;
    HostBridge& host;
    AudioOutput& audio;
    shell::ProcessObjects& objects;
    const shell::LaunchOptions& options;
};

class SplashScene : public Scene {
public:
    // The wait between the splash being built and the loading step.
    static constexpr float kLoadDelaySeconds = 0.01f;

    explicit SplashScene(const SplashContext& context);
    static std::shared_ptr<SplashScene> create(const SplashContext& context);

    // Loads the sprite sheets above into the frame cache.
    static void LoadResource();
    // Starts the first screen's picture decoding before the splash exists, as soon as the
    // profile store is open: the start-up's own head start on prefetchFirstScreen.
    static void prefetchBeforeSplash(const KeyValueStore& store, const shell::LaunchOptions& options);

private:
    void createProcessObjects();
    void prefetchFirstScreen();
    void loadAndMoveOn();

    SplashContext context_;
};

}  // namespace velmora
