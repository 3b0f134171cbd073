#pragma once
// SDL_mixer, opened at run time (see SharedLibrary): the functions the audio output uses,
// looked up once. One process-wide instance; tests may make their own, of another name.
#include <SDL_mixer.h>

#include <string>

#include "loader/shared_library.h"

namespace velmora {

struct MixerApi {
    int (*init)(int flags) = nullptr;
    void (*quit)() = nullptr;
    int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
    void (*closeAudio)() = nullptr;
    int (*allocateChannels)(int count) = nullptr;
    Mix_Chunk* (*loadWav)(const char* file) = nullptr;
    Mix_Music* (*loadMus)(const char* file) = nullptr;
    void (*freeChunk)(Mix_Chunk* chunk) = nullptr;
    void (*freeMusic)(Mix_Music* music) = nullptr;
    int (*playChannel)(int channel, Mix_Chunk* chunk, int loops) = nullptr;
    int (*playMusic)(Mix_Music* music, int loops) = nullptr;
    int (*haltChannel)(int channel) = nullptr;
    int (*haltMusic)() = nullptr;
    int (*playing)(int channel) = nullptr;
    int (*playingMusic)() = nullptr;
    int (*groupOldest)(int tag) = nullptr;
    Mix_Chunk* (*getChunk)(int channel) = nullptr;
    int (*volume)(int channel, int volume) = nullptr;
    int (*volumeMusic)(int volume) = nullptr;
};

class MixerLibrary {
public:
    static constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

    explicit MixerLibrary(std::string soname = kSoname);

    // The game's own, opened by the first use or by loadInBackground().
    static MixerLibrary& shared();

    void loadInBackground() { library_.loadInBackground(); }
    // The functions, or nullptr when the library cannot be opened; waits for a load in progress.
    const MixerApi* api() { return library_.ready() ? &api_ : nullptr; }
    const std::string& error() { return library_.error(); }
    const std::string& soname() const { return library_.soname(); }

private:
    MixerApi api_;  // filled in by the library's load
    SharedLibrary library_;
};

}  // namespace velmora
