#pragma once
// An audio output that plays nothing and remembers every request in order, for tests of
// the game's sound rules (which effect, how often, whether the track loops). A track
// played once counts as playing until it is stopped: this output has no sense of time.
#include <set>
#include <string>
#include <vector>

#include "platform/audio_output.h"

namespace velmora {

struct AudioCall {
    enum class Kind { PreloadMusic, PreloadEffect, PlayMusic, StopMusic, PlayEffect, StopEffects, MusicVolume, EffectVolume };
    Kind kind;
    std::string file;    // the sound named, empty for stops and volumes
    bool loop = false;   // PlayMusic only
    double volume = 0;   // the volume calls only, after clamping
    bool operator==(const AudioCall&) const = default;
};

class RecordingAudioOutput : public AudioOutput {
public:
    bool preloadMusic(const std::string& file) override;
    bool preloadEffect(const std::string& file) override;
    void playMusic(const std::string& file, bool loop = true) override;
    void stopMusic() override;
    bool musicPlaying() const override { return !currentMusic_.empty(); }
    void playEffect(const std::string& file) override;
    void stopEffects() override;
    void setMusicVolume(double volume) override;
    void setEffectVolume(double volume) override;

    // Preloading a file named here fails, as a missing or undecodable file would.
    void makeUnloadable(const std::string& file) { unloadable_.insert(file); }

    const std::vector<AudioCall>& calls() const { return calls_; }
    // The effects started, in order, repeats included.
    std::vector<std::string> effectsPlayed() const;
    bool preloaded(const std::string& file) const { return preloaded_.count(file) != 0; }
    // The track playing now, "" when none.
    const std::string& currentMusic() const { return currentMusic_; }
    bool musicLooping() const { return looping_; }
    double musicVolume() const { return musicVolume_; }
    double effectVolume() const { return effectVolume_; }
    // Forgets the calls so far; what is loaded and playing stays.
    void clearCalls() { calls_.clear(); }

private:
    std::vector<AudioCall> calls_;
    std::set<std::string> preloaded_;
    std::set<std::string> unloadable_;
    std::string currentMusic_;
    bool looping_ = false;
    double musicVolume_ = kFullVolume;
    double effectVolume_ = kFullVolume;
};

}  // namespace velmora
