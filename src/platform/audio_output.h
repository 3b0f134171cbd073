#pragma once
// The game's loudspeaker: one background track at a time and any number of short effects
// on top of it, named by their file (relative to the resource folder). The game talks to
// this interface only; the SDL_mixer backend plays, the recording one writes down what
// was asked for, so the rules about what sounds when can be checked without a device.
// Main thread only.
#include <string>

namespace velmora {

class AudioOutput {
public:
    static constexpr double kFullVolume = 1.0;

    virtual ~AudioOutput() = default;

    // Loads a sound ahead of its first play, so the play itself reads no file. Returns
    // false (and logs it once) when the file cannot be loaded; playing it is then silent.
    virtual bool preloadMusic(const std::string& file) = 0;
    virtual bool preloadEffect(const std::string& file) = 0;

    // Starts the background track, looped unless loop is false; it replaces the track that
    // is playing. The same track asked for again while it plays goes on undisturbed.
    virtual void playMusic(const std::string& file, bool loop = true) = 0;
    // Stops the track; its data stays loaded for the next playMusic.
    virtual void stopMusic() = 0;
    virtual bool musicPlaying() const = 0;

    // Starts an effect. Effects overlap one another and the track; an effect started
    // while all voices are busy takes over the one that has sounded longest.
    virtual void playEffect(const std::string& file) = 0;
    virtual void stopEffects() = 0;

    // 0 is silent, kFullVolume (the default) is the sound as recorded; outside values are clamped.
    virtual void setMusicVolume(double volume) = 0;
    virtual void setEffectVolume(double volume) = 0;
};

}  // namespace velmora
