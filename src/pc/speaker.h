// The PC speaker: the console's bell as a short square-wave tone, mixed
// over whatever the sound output plays. Beeps are kept as start frames on
// the output's own timeline, so the card's thread and the recording each
// place them where they belong.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace pc {

constexpr int SPEAKER_HZ = 896;          // the BIOS bell's pitch (timer divisor 1331)
constexpr int64_t SPEAKER_MS = 250;      // and roughly its length
constexpr int SPEAKER_AMPLITUDE = 6000;  // of 32767: heard over the music, not louder than it

struct Speaker {
    static constexpr int MAX_BEEPS = 8;  // a burst of bells sounds as the last few
    std::array<std::atomic<int64_t>, MAX_BEEPS> startFrames{};
    std::atomic<int> next{0};
    Speaker() {
        for (auto& f : startFrames) f.store(-1);
    }
};

// No beeps.
void ResetSpeaker(Speaker& speaker);

// A beep starting at this frame of the output.
void StartBeep(Speaker& speaker, int64_t frame);

// Adds the tone to frames [firstFrame, firstFrame + frames) of interleaved
// samples (16-bit signed or 8-bit unsigned, mono or stereo) at rate.
void AddSpeaker(const Speaker& speaker, uint8_t* buffer, int frames, int64_t firstFrame, int rate,
                bool eightBit, bool mono);

}  // namespace pc
