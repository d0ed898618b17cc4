// The host's sound device behind the sound-output operations of host.h:
// libxmp mixes; SDL's audio thread plays, or the --audio recording takes
// the mixed output in step with the clock.
#pragma once

#include <cstdint>
#include <string>

#include "host/host.h"

namespace host {

struct Machine;

// Forgets any earlier device; with --audio, starts the recording's clock.
void InitSoundDevice(Machine& machine);

// The clock moved on: the recording takes its share of samples up to now.
void SoundClockAdvanced();

// The host key that mutes and unmutes the music (presenters call it).
void ToggleSoundMute();

// The sample frames the recording holds for a clock time: its share of
// the mixing rate, rounded down, so consecutive waits add up exactly.
int64_t FramesAtClock(int64_t clockNs, int rate);

// A WAV file's 44-byte header for PCM data of this size.
std::string WavHeader(const SoundFormat& format, uint32_t dataBytes);

}  // namespace host
