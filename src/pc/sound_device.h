// The host's sound device behind the sound-output operations of host.h:
// libxmp mixes; a platform's sound card pulls the mix from its own thread,
// or the --audio recording takes it in step with the clock.
#pragma once

#include <cstdint>
#include <string>

#include "pc/host.h"

namespace pc {

struct Machine;

// A platform's audio output. open starts pulling MixForCard from the
// card's own thread (false when there is no card); close stops it and
// returns only when the thread no longer mixes.
struct SoundCard {
    bool (*open)(const SoundFormat& format, int bufferFrames) = nullptr;
    void (*close)() = nullptr;
};

// The card of the platform the magazine is shown on (the program's entry
// chooses it; none: the music plays to nobody).
void UseSoundCard(const SoundCard& card);

// The console's bell: a short tone through the sound output, opened for it
// when nothing plays yet (the card, or the --audio recording at its time).
void SpeakerBeep();

// True once the music asked for a card and none could be opened.
bool NoSoundCard();

// For the card's thread: the next bytes of the mix, or silence.
void MixForCard(uint8_t* buffer, int bytes);

// Forgets any earlier device; with --audio, starts the recording's clock.
void InitSoundDevice(Machine& machine);

// The clock moved on: the recording takes its share of samples up to now.
void SoundClockAdvanced();

// The host key that mutes and unmutes the music (presenters call it).
void ToggleSoundMute();

// The music is muted by that key (for the presenters' titles and notices).
bool SoundMuted();

// False once the reader declined the music or no card answered it: the
// music key has nothing to mute this run.
bool MusicCanPlay();

// The sample frames the recording holds for a clock time: its share of
// the mixing rate, rounded down, so consecutive waits add up exactly.
int64_t FramesAtClock(int64_t clockNs, int rate);

// A WAV file's 44-byte header for PCM data of this size.
std::string WavHeader(const SoundFormat& format, uint32_t dataBytes);

}  // namespace pc
