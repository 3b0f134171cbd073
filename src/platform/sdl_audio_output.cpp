#include "platform/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace velmora {
namespace {

constexpr int kPlayForever = -1;
constexpr int kPlayOnce = 1;
constexpr int kAnyFreeChannel = -1;
constexpr int kAllChannels = -1;

int mixerVolume(double volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, AudioOutput::kFullVolume) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(std::string resourceRoot, bool enabled) : root_(std::move(resourceRoot)) {
    if (!enabled) {
        log::info("audio: sound is off for this run");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn(std::string("audio: no audio device (") + SDL_GetError() + "), the game runs silent");
        return;
    }
    audioSubsystem_ = true;
    // MP3 support is a decoder plug-in; without it the other formats still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log::warn(std::string("audio: no MP3 decoder (") + Mix_GetError() + ")");
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        log::warn(std::string("audio: no audio device (") + Mix_GetError() + "), the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem_ = false;
        return;
    }
    Mix_AllocateChannels(kEffectChannels);
    open_ = true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (open_) {
        Mix_HaltChannel(kAllChannels);
        Mix_HaltMusic();
    }
    for (auto& [file, chunk] : effects_) Mix_FreeChunk(chunk);
    for (auto& [file, track] : tracks_) Mix_FreeMusic(track);
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::resolve(const std::string& file) const {
    if (root_.empty() || file.empty() || file.front() == '/') return file;
    return root_.back() == '/' ? root_ + file : root_ + "/" + file;
}

void SdlAudioOutput::reportUnloadable(const std::string& file, const std::string& why) {
    if (unloadable_.insert(file).second) log::warn("audio: cannot load " + resolve(file) + " (" + why + ")");
}

Mix_Chunk* SdlAudioOutput::effect(const std::string& file) {
    if (!open_ || unloadable_.count(file)) return nullptr;
    auto it = effects_.find(file);
    if (it != effects_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(resolve(file).c_str());
    if (!chunk) {
        reportUnloadable(file, Mix_GetError());
        return nullptr;
    }
    effects_.emplace(file, chunk);
    return chunk;
}

Mix_Music* SdlAudioOutput::music(const std::string& file) {
    if (!open_ || unloadable_.count(file)) return nullptr;
    auto it = tracks_.find(file);
    if (it != tracks_.end()) return it->second;
    Mix_Music* track = Mix_LoadMUS(resolve(file).c_str());
    if (!track) {
        reportUnloadable(file, Mix_GetError());
        return nullptr;
    }
    tracks_.emplace(file, track);
    return track;
}

// Silence is not a load failure: a run without a device preloads "successfully".
bool SdlAudioOutput::preloadMusic(const std::string& file) { return !open_ || music(file) != nullptr; }

bool SdlAudioOutput::preloadEffect(const std::string& file) { return !open_ || effect(file) != nullptr; }

void SdlAudioOutput::playMusic(const std::string& file, bool loop) {
    Mix_Music* track = music(file);
    if (!track) return;
    if (file == currentMusic_ && Mix_PlayingMusic()) return;
    if (Mix_PlayMusic(track, loop ? kPlayForever : kPlayOnce) != 0) {
        log::warn("audio: cannot play " + resolve(file) + " (" + Mix_GetError() + ")");
        return;
    }
    currentMusic_ = file;
}

void SdlAudioOutput::stopMusic() {
    if (open_) Mix_HaltMusic();
    currentMusic_.clear();
}

bool SdlAudioOutput::musicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

void SdlAudioOutput::playEffect(const std::string& file) {
    Mix_Chunk* chunk = effect(file);
    if (!chunk) return;
    if (Mix_PlayChannel(kAnyFreeChannel, chunk, 0) >= 0) return;
    // Every voice is busy: the effect that has sounded longest gives way to the new one.
    int oldest = Mix_GroupOldest(kAllChannels);
    if (oldest >= 0) {
        Mix_HaltChannel(oldest);
        Mix_PlayChannel(oldest, chunk, 0);
    }
}

void SdlAudioOutput::stopEffects() {
    if (open_) Mix_HaltChannel(kAllChannels);
}

void SdlAudioOutput::setMusicVolume(double volume) {
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudioOutput::setEffectVolume(double volume) {
    if (open_) Mix_Volume(kAllChannels, mixerVolume(volume));
}

int SdlAudioOutput::effectsSounding() const { return open_ ? Mix_Playing(kAllChannels) : 0; }

int SdlAudioOutput::effectsSounding(const std::string& file) const {
    auto it = effects_.find(file);
    if (!open_ || it == effects_.end()) return 0;
    int count = 0;
    for (int channel = 0; channel < kEffectChannels; ++channel)
        count += Mix_Playing(channel) && Mix_GetChunk(channel) == it->second;
    return count;
}

}  // namespace velmora
