// The sound card of the page: the page's audio output pulls the mix on the
// page's thread (web_audio.js), between the magazine's waits.
#include <emscripten/emscripten.h>

#include "pc/sound_device.h"
#include "platform/web/web_page.h"
#include "platform/web/web_platform.h"

extern "C" EMSCRIPTEN_KEEPALIVE void glimmox_web_mix(uint8_t* buffer, int bytes) {
    pc::MixForCard(buffer, bytes);
}

namespace platform {
namespace {

bool Open(const pc::SoundFormat& format, int bufferFrames) {
    return glimmox_web_audio_open(format.rate, format.mono ? 1 : 2, format.eightBit ? 1 : 0, bufferFrames) !=
           0;
}

void Close() {
    glimmox_web_audio_close();
}

}  // namespace

const pc::SoundCard WEB_CARD = {Open, Close};

}  // namespace platform
