// The sound card through SDL's audio: SDL's thread pulls the mix.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "pc/sound_device.h"

namespace platform {
namespace {

SDL_AudioDeviceID card = 0;

// The sound libraries under SDL (alsa-lib, the PulseAudio and JACK clients)
// print their own complaints to stderr, over the picture in a terminal:
// while they work, standard error goes nowhere. Our own thread is the
// only one running then, so nothing of ours is lost.
struct QuietStderr {
    int saved = dup(STDERR_FILENO);
    QuietStderr() {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
};

void SDLCALL Pull(void*, Uint8* stream, int bytes) {
    pc::MixForCard(stream, bytes);
}

bool Open(const pc::SoundFormat& format, int bufferFrames) {
    const QuietStderr quiet;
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
    const QuietStderr quiet;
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
