// The sound card through SDL's audio: SDL's thread pulls the mix.
#include <SDL.h>

#include "pc/sound_device.h"

namespace platform {
namespace {

SDL_AudioDeviceID card = 0;

void SDLCALL Pull(void*, Uint8* stream, int bytes) {
    pc::MixForCard(stream, bytes);
}

bool Open(const pc::SoundFormat& format, int bufferFrames) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the host handles signals
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = format.rate;
    want.format = format.eightBit ? AUDIO_U8 : AUDIO_S16SYS;
    want.channels = format.mono ? 1 : 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = Pull;
    SDL_AudioSpec have{};
    card = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (card == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(card, 0);
    return true;
}

void Close() {
    if (card == 0) return;
    SDL_CloseAudioDevice(card);  // waits for the callback to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    card = 0;
}

const bool registered = [] {
    pc::RegisterSoundCard({Open, Close});
    return true;
}();

}  // namespace
}  // namespace platform
