/*
 * Fills one table of SDL_mixer function pointers by looking each up by name in a library opened at
 * run time. The constructor only hands over the name and the lookup callback; api() gives out the
 * table once the library reports ready.
 */
#include "platform/mixer_library.h"

namespace velmora {

// The callback keeps this object's address and writes into its api_, so the object must stay where
// it was built.
MixerLibrary::MixerLibrary(std::string soname)
    : library_(std::move(soname), [this](SharedLibrary& lib, std::string& why) {
          // The chain stops at the first name that fails, leaving later pointers null.
          return lib.bind(api_.init, "Mix_Init", why) && lib.bind(api_.quit, "Mix_Quit", why) &&
                 lib.bind(api_.openAudio, "Mix_OpenAudio", why) && lib.bind(api_.closeAudio, "Mix_CloseAudio", why) &&
                 lib.bind(api_.allocateChannels, "Mix_AllocateChannels", why) &&
                 lib.bind(api_.loadWav, "Mix_LoadWAV", why) && lib.bind(api_.loadMus, "Mix_LoadMUS", why) &&
                 lib.bind(api_.freeChunk, "Mix_FreeChunk", why) && lib.bind(api_.freeMusic, "Mix_FreeMusic", why) &&
                 lib.bind(api_.playChannel, "Mix_PlayChannel", why) &&
                 lib.bind(api_.playMusic, "Mix_PlayMusic", why) &&
                 lib.bind(api_.haltChannel, "Mix_HaltChannel", why) &&
                 lib.bind(api_.haltMusic, "Mix_HaltMusic", why) && lib.bind(api_.playing, "Mix_Playing", why) &&
                 lib.bind(api_.playingMusic, "Mix_PlayingMusic", why) &&
                 lib.bind(api_.groupOldest, "Mix_GroupOldest", why) && lib.bind(api_.getChunk, "Mix_GetChunk", why) &&
                 lib.bind(api_.volume, "Mix_Volume", why) && lib.bind(api_.volumeMusic, "Mix_VolumeMusic", why);
      }) {}

MixerLibrary& MixerLibrary::shared() {
    static MixerLibrary library;
    return library;
}

}  // namespace velmora
