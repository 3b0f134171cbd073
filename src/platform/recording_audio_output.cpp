/*
 * Stands in for a real audio device by appending requests to calls_ and updating just enough state
 * to answer queries. Playing and stopping music set or clear currentMusic_, whose emptiness is
 * what musicPlaying() tests. Playing never looks at preloaded_ or unloadable_, so a track or
 * effect that failed to preload is still recorded as played.
 */
#include "platform/recording_audio_output.h"

#include <algorithm>

namespace velmora {
namespace {

double clampVolume(double volume) { return std::clamp(volume, 0.0, AudioOutput::kFullVolume); }

}  // namespace

bool RecordingAudioOutput::preloadMusic(const std::string& file) {
    // Recorded before the load is judged, so a refused preload still shows in calls().
    calls_.push_back({AudioCall::Kind::PreloadMusic, file});
    if (unloadable_.count(file)) return false;
    preloaded_.insert(file);
    return true;
}

bool RecordingAudioOutput::preloadEffect(const std::string& file) {
    calls_.push_back({AudioCall::Kind::PreloadEffect, file});
    if (unloadable_.count(file)) return false;
    preloaded_.insert(file);
    return true;
}

void RecordingAudioOutput::playMusic(const std::string& file, bool loop) {
    calls_.push_back({AudioCall::Kind::PlayMusic, file, loop});
    currentMusic_ = file;
    looping_ = loop;
}

void RecordingAudioOutput::stopMusic() {
    calls_.push_back({AudioCall::Kind::StopMusic, ""});
    currentMusic_.clear();
    looping_ = false;
}

void RecordingAudioOutput::playEffect(const std::string& file) {
    calls_.push_back({AudioCall::Kind::PlayEffect, file});
}

void RecordingAudioOutput::stopEffects() { calls_.push_back({AudioCall::Kind::StopEffects, ""}); }

void RecordingAudioOutput::setMusicVolume(double volume) {
    // Clamped first, so the recorded call and musicVolume() hold the same number.
    musicVolume_ = clampVolume(volume);
    calls_.push_back({AudioCall::Kind::MusicVolume, "", false, musicVolume_});
}

void RecordingAudioOutput::setEffectVolume(double volume) {
    effectVolume_ = clampVolume(volume);
    calls_.push_back({AudioCall::Kind::EffectVolume, "", false, effectVolume_});
}

std::vector<std::string> RecordingAudioOutput::effectsPlayed() const {
    std::vector<std::string> files;
    for (const auto& call : calls_)
        if (call.kind == AudioCall::Kind::PlayEffect) files.push_back(call.file);
    return files;
}

}  // namespace velmora
