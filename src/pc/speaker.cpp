/*
 * Mixes beeps as square waves into samples already in the buffer. StartBeep only notes a start
 * frame in a ring of slots; AddSpeaker derives a tone's range and phase from that frame, so a tone
 * runs on unbroken across buffers with no state carried between them. The slots are atomic, so one
 * thread may start beeps while another mixes.
 */
#include "pc/speaker.h"

#include <algorithm>
#include <cstring>

namespace pc {
namespace {

int16_t Clamp(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

void AddSample(uint8_t* buffer, int64_t index, int value, bool eightBit) {
    if (eightBit) {
        // Worked at 16-bit scale: silence 128 plus 6000 gives 6000 / 256 + 128 = 151, and minus
        // 6000 gives 105.
        const int sample = (buffer[index] - 128) * 256 + value;
        buffer[index] = static_cast<uint8_t>(Clamp(sample) / 256 + 128);
        return;
    }
    int16_t sample;
    std::memcpy(&sample, buffer + index * 2, 2);
    sample = Clamp(sample + value);
    std::memcpy(buffer + index * 2, &sample, 2);
}

}  // namespace

void ResetSpeaker(Speaker& speaker) {
    for (auto& f : speaker.startFrames) f.store(-1);
    speaker.next.store(0);
}

void StartBeep(Speaker& speaker, int64_t frame) {
    // The ninth beep takes slot 0 again and replaces the oldest.
    const int slot = speaker.next.fetch_add(1) % Speaker::MAX_BEEPS;
    speaker.startFrames[slot].store(frame);
}

void AddSpeaker(const Speaker& speaker, uint8_t* buffer, int frames, int64_t firstFrame, int rate,
                bool eightBit, bool mono) {
    const int64_t length = rate * SPEAKER_MS / 1000;
    const int channels = mono ? 1 : 2;
    const int64_t halfPeriod = std::max<int64_t>(1, rate / (2 * SPEAKER_HZ));
    for (const auto& slot : speaker.startFrames) {
        const int64_t start = slot.load();
        if (start < 0) continue;
        // The part of the tone inside this buffer; empty when they do not overlap, as from is then
        // not below to.
        const int64_t from = std::max(start, firstFrame), to = std::min(start + length, firstFrame + frames);
        for (int64_t f = from; f < to; ++f) {
            const int value = ((f - start) / halfPeriod) % 2 == 0 ? SPEAKER_AMPLITUDE : -SPEAKER_AMPLITUDE;
            for (int c = 0; c < channels; ++c)
                AddSample(buffer, (f - firstFrame) * channels + c, value, eightBit);
        }
    }
}

}  // namespace pc
