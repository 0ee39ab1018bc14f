/* The sound library's functions that the game looks up when it opens the
   sound device (src/platform/sdl/sound.cpp). Linked here only so that
   dpkg-shlibdeps sees the library the game needs and the version that has
   them all; never installed. */
#include <SDL_mixer.h>

typedef void (*function)(void);

int main(void) {
  function volatile needed[] = {
      (function)Mix_OpenAudioDevice, (function)Mix_QuerySpec,       (function)Mix_AllocateChannels,
      (function)Mix_QuickLoad_RAW,   (function)Mix_Volume,          (function)Mix_RegisterEffect,
      (function)Mix_UnregisterAllEffects, (function)Mix_HaltChannel, (function)Mix_FreeChunk,
      (function)Mix_HookMusic,       (function)Mix_CloseAudio,      (function)Mix_Playing,
      (function)Mix_PlayChannelTimed,
  };
  return needed[0] == 0;
}
