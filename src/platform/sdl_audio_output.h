#pragma once
// Sound through SDL_mixer: the track is streamed from its file, effects are decoded into
// memory when first loaded and kept for the run. The device is opened at the first call
// that needs it (the first preload, after the first picture), not while the game starts.
// When no audio device can be opened, the mixer library is missing (it is opened at run
// time, see MixerLibrary) or the player asked for silence, every call still works and
// nothing is heard; the reason is logged once. Only one SdlAudioOutput may be open at a
// time: the mixer is one per process.
#include <map>
#include <set>
#include <string>

#include "platform/audio_output.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace velmora {

class MixerLibrary;
struct MixerApi;

class SdlAudioOutput : public AudioOutput {
public:
    // Enough voices for a volley's shot, several explosions and an item at the same moment.
    static constexpr int kEffectChannels = 16;
    static constexpr int kSampleRate = 44100;
    static constexpr int kOutputChannels = 2;
    // About 23 ms at 44.1 kHz: a shot is heard in the frame after it is fired.
    static constexpr int kBufferFrames = 1024;

    // resourceRoot is put before every relative file name. With enabled false no device
    // is opened at all (the --mute run).
    explicit SdlAudioOutput(std::string resourceRoot, bool enabled = true);
    // With a mixer of the caller's (a test's); the process's otherwise.
    SdlAudioOutput(std::string resourceRoot, bool enabled, MixerLibrary& mixer);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool preloadMusic(const std::string& file) override;
    bool preloadEffect(const std::string& file) override;
    void playMusic(const std::string& file, bool loop = true) override;
    void stopMusic() override;
    bool musicPlaying() const override;
    void playEffect(const std::string& file) override;
    void stopEffects() override;
    void setMusicVolume(double volume) override;
    void setEffectVolume(double volume) override;

    // True when nothing can be heard: no device, no mixer, or the output was made
    // disabled. Opens the device when nothing has yet.
    bool silent();
    // How many effects are sounding at this moment: all of them, or those of one file.
    int effectsSounding() const;
    int effectsSounding(const std::string& file) const;

private:
    // Opens the device the first time; true when it is open.
    bool ensureOpen();
    std::string resolve(const std::string& file) const;
    Mix_Chunk* effect(const std::string& file);
    Mix_Music* music(const std::string& file);
    void reportUnloadable(const std::string& file, const std::string& why);

    std::string root_;
    MixerLibrary& mixer_;
    const MixerApi* mix_ = nullptr;  // set once the device is open
    bool wanted_ = true;
    bool tried_ = false;
    bool open_ = false;
    bool audioSubsystem_ = false;
    std::map<std::string, Mix_Chunk*> effects_;
    std::map<std::string, Mix_Music*> tracks_;
    std::set<std::string> unloadable_;  // reported once, then left silent
    std::string currentMusic_;
};

}  // namespace velmora
