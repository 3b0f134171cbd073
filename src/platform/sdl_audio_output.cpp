/*
 * Plays music and effects through a table of mixer functions, opening the device lazily. Requests
 * to load, play or set a volume go through ensureOpen, which makes one attempt and remembers the
 * outcome, while stops and the const queries just look at open_. Names pass through effect() or
 * music(), which load a file once, keep it in a map until the destructor frees it, and put
 * failures in unloadable_ so they are not tried again. mix_ is set only when opening succeeded, so
 * using it depends on open_, ensureOpen() or a loaded sound.
 */
#include "platform/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/mixer_library.h"

namespace velmora {
namespace {

constexpr int kPlayForever = -1;
// Mix_PlayMusic counts plays, so 1 is once; Mix_PlayChannel counts repeats, hence the 0 in
// playEffect.
constexpr int kPlayOnce = 1;
constexpr int kAnyFreeChannel = -1;
constexpr int kAllChannels = -1;

int mixerVolume(double volume) {
    // Rounded, not cut off: with MIX_MAX_VOLUME at 128, an in-range 0.7 gives 89.6 and so 90.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, AudioOutput::kFullVolume) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(std::string resourceRoot, bool enabled)
    : SdlAudioOutput(std::move(resourceRoot), enabled, MixerLibrary::shared()) {}

SdlAudioOutput::SdlAudioOutput(std::string resourceRoot, bool enabled, MixerLibrary& mixer)
    : root_(std::move(resourceRoot)), mixer_(mixer), wanted_(enabled) {
    if (!enabled) log::info("audio: sound is off for this run");
}

bool SdlAudioOutput::ensureOpen() {
    if (tried_) return open_;
    // Set before any attempt, so a failure is neither retried nor logged again on later calls.
    tried_ = true;
    if (!wanted_) return false;
    const MixerApi* mix = mixer_.api();
    if (!mix) {
        log::warn("audio: the mixer library " + mixer_.soname() + " cannot be loaded (" + mixer_.error() +
                  "), the game runs silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn(std::string("audio: no audio device (") + SDL_GetError() + "), the game runs silent");
        return false;
    }
    audioSubsystem_ = true;
    // MP3 support is a decoder plug-in; without it the other formats still play.
    if ((mix->init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log::warn(std::string("audio: no MP3 decoder (") + Mix_GetError() + ")");
    if (mix->openAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        log::warn(std::string("audio: no audio device (") + Mix_GetError() + "), the game runs silent");
        // Undone in reverse order; clearing audioSubsystem_ keeps the destructor from quitting the
        // subsystem a second time.
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem_ = false;
        return false;
    }
    mix->allocateChannels(kEffectChannels);
    mix_ = mix;
    open_ = true;
    return true;
}

bool SdlAudioOutput::silent() { return !ensureOpen(); }

SdlAudioOutput::~SdlAudioOutput() {
    if (open_) {
        // Sounds are halted before their data is freed, and the data is freed while the mixer is
        // still open. Without an open device both maps are empty, as nothing loads before
        // ensureOpen succeeds.
        mix_->haltChannel(kAllChannels);
        mix_->haltMusic();
    }
    for (auto& [file, chunk] : effects_) mix_->freeChunk(chunk);
    for (auto& [file, track] : tracks_) mix_->freeMusic(track);
    if (open_) {
        mix_->closeAudio();
        mix_->quit();
    }
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::resolve(const std::string& file) const {
    // With root "res" or "res/", "a.ogg" becomes "res/a.ogg"; a name starting with a slash stays
    // as it is.
    if (root_.empty() || file.empty() || file.front() == '/') return file;
    return root_.back() == '/' ? root_ + file : root_ + "/" + file;
}

void SdlAudioOutput::reportUnloadable(const std::string& file, const std::string& why) {
    // The second member is true only for a name new to the set, so a file is logged once.
    if (unloadable_.insert(file).second) log::warn("audio: cannot load " + resolve(file) + " (" + why + ")");
}

Mix_Chunk* SdlAudioOutput::effect(const std::string& file) {
    if (!ensureOpen() || unloadable_.count(file)) return nullptr;
    auto it = effects_.find(file);
    if (it != effects_.end()) return it->second;
    Mix_Chunk* chunk = mix_->loadWav(resolve(file).c_str());
    if (!chunk) {
        reportUnloadable(file, Mix_GetError());
        return nullptr;
    }
    effects_.emplace(file, chunk);
    return chunk;
}

Mix_Music* SdlAudioOutput::music(const std::string& file) {
    if (!ensureOpen() || unloadable_.count(file)) return nullptr;
    auto it = tracks_.find(file);
    if (it != tracks_.end()) return it->second;
    Mix_Music* track = mix_->loadMus(resolve(file).c_str());
    if (!track) {
        reportUnloadable(file, Mix_GetError());
        return nullptr;
    }
    tracks_.emplace(file, track);
    return track;
}

// Silence is not a load failure: a run without a device preloads "successfully".
bool SdlAudioOutput::preloadMusic(const std::string& file) { return !ensureOpen() || music(file) != nullptr; }

bool SdlAudioOutput::preloadEffect(const std::string& file) { return !ensureOpen() || effect(file) != nullptr; }

void SdlAudioOutput::playMusic(const std::string& file, bool loop) {
    Mix_Music* track = music(file);
    if (!track) return;
    // The track already sounding plays on instead of restarting; one that has played out starts
    // again, even though currentMusic_ still holds its name.
    if (file == currentMusic_ && mix_->playingMusic()) return;
    if (mix_->playMusic(track, loop ? kPlayForever : kPlayOnce) != 0) {
        log::warn("audio: cannot play " + resolve(file) + " (" + Mix_GetError() + ")");
        return;
    }
    currentMusic_ = file;
}

void SdlAudioOutput::stopMusic() {
    if (open_) mix_->haltMusic();
    currentMusic_.clear();
}

bool SdlAudioOutput::musicPlaying() const { return open_ && mix_->playingMusic() != 0; }

void SdlAudioOutput::playEffect(const std::string& file) {
    Mix_Chunk* chunk = effect(file);
    if (!chunk) return;
    if (mix_->playChannel(kAnyFreeChannel, chunk, 0) >= 0) return;
    // Every voice is busy: the effect that has sounded longest gives way to the new one.
    int oldest = mix_->groupOldest(kAllChannels);
    if (oldest >= 0) {
        mix_->haltChannel(oldest);
        mix_->playChannel(oldest, chunk, 0);
    }
}

void SdlAudioOutput::stopEffects() {
    // Nothing can sound before the device is open, so a stop does not open it.
    if (open_) mix_->haltChannel(kAllChannels);
}

void SdlAudioOutput::setMusicVolume(double volume) {
    if (ensureOpen()) mix_->volumeMusic(mixerVolume(volume));
}

void SdlAudioOutput::setEffectVolume(double volume) {
    if (ensureOpen()) mix_->volume(kAllChannels, mixerVolume(volume));
}

int SdlAudioOutput::effectsSounding() const { return open_ ? mix_->playing(kAllChannels) : 0; }

int SdlAudioOutput::effectsSounding(const std::string& file) const {
    auto it = effects_.find(file);
    if (!open_ || it == effects_.end()) return 0;
    int count = 0;
    // getChunk can still return the last chunk of a channel that has finished, so playing() has to
    // agree. One file sounding on three channels counts as 3.
    for (int channel = 0; channel < kEffectChannels; ++channel)
        count += mix_->playing(channel) && mix_->getChunk(channel) == it->second;
    return count;
}

}  // namespace velmora
