// SDL_mixer, loaded when the sound device first opens instead of with the program. The mixer
// brings some fifteen codec and synthesiser libraries (fluidsynth, glib, jack, sndfile and more)
// that the dynamic loader would otherwise map and relocate before the game's window can come
// up (about 3 ms of every start), while the device only opens after the first frame is on
// screen. The functions below stand in for the mixer's own and pass each call on. Where the
// library cannot be loaded they fail as the mixer reports a failure (the audio service then
// plays silently and says why in the log).
//
// A mixer function not listed here does not link: add it to the list (same signature as in
// SDL_mixer.h; the compiler checks it against the header). How: LazyLibrary.h.
#include <SDL.h>
#include <SDL_mixer.h>

#include "LazyLibrary.h"

namespace {
constinit engine::LazyLibrary kMixer{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "SDL_mixer"};
}  // namespace

#define TIARA_MIXER_CALL(ret, name, params, args, failure) TIARA_LAZY_CALL(kMixer, ret, name, params, args, failure)
#define TIARA_MIXER_VOID_CALL(name, params, args) TIARA_LAZY_VOID_CALL(kMixer, name, params, args)

TIARA_MIXER_CALL(int, Mix_Init, (int flags), (flags), 0)
TIARA_MIXER_VOID_CALL(Mix_Quit, (void), ())
TIARA_MIXER_CALL(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
                 (frequency, format, channels, chunksize), -1)
TIARA_MIXER_VOID_CALL(Mix_CloseAudio, (void), ())
TIARA_MIXER_CALL(int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels), (frequency, format, channels), 0)
TIARA_MIXER_CALL(int, Mix_AllocateChannels, (int numchans), (numchans), 0)
TIARA_MIXER_CALL(Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc), nullptr)
TIARA_MIXER_VOID_CALL(Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
TIARA_MIXER_CALL(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1)
TIARA_MIXER_CALL(int, Mix_HaltChannel, (int channel), (channel), 0)
TIARA_MIXER_CALL(int, Mix_FadeOutChannel, (int which, int ms), (which, ms), 0)
TIARA_MIXER_CALL(int, Mix_Playing, (int channel), (channel), 0)
TIARA_MIXER_VOID_CALL(Mix_Pause, (int channel), (channel))
TIARA_MIXER_VOID_CALL(Mix_Resume, (int channel), (channel))
TIARA_MIXER_CALL(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
TIARA_MIXER_CALL(int, Mix_SetPanning, (int channel, Uint8 left, Uint8 right), (channel, left, right), 0)
TIARA_MIXER_CALL(Mix_Music*, Mix_LoadMUS, (const char* file), (file), nullptr)
TIARA_MIXER_VOID_CALL(Mix_FreeMusic, (Mix_Music * music), (music))
TIARA_MIXER_CALL(int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
TIARA_MIXER_CALL(int, Mix_HaltMusic, (void), (), 0)
TIARA_MIXER_VOID_CALL(Mix_PauseMusic, (void), ())
TIARA_MIXER_VOID_CALL(Mix_ResumeMusic, (void), ())
TIARA_MIXER_CALL(int, Mix_PlayingMusic, (void), (), 0)
TIARA_MIXER_CALL(int, Mix_VolumeMusic, (int volume), (volume), 0)
