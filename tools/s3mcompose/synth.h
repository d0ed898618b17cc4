// Turns an instrument's synthesis recipe into 8-bit sample data. Pitched
// voices are tuned so that C-4 plays middle C; their loops hold a whole
// number of cycles of every partial, so they repeat without a click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song.h"

namespace s3mcompose {

constexpr std::size_t MAX_SAMPLE_LENGTH = 64000;  // what Scream Tracker 3 itself holds
constexpr double MIDDLE_C = 261.6255653;

struct SampleData {
    std::vector<std::int8_t> data;  // signed; the file stores them unsigned
    std::uint32_t c4Speed = 8363;   // playback rate of C-4
    bool looped = false;
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;  // one past the last looped sample
};

// The unscaled signal of a recipe, before it is fitted to 8 bits.
struct RawSample {
    std::vector<double> signal;
    std::uint32_t c4Speed = 8363;
    std::size_t loopStart = 0;
    std::size_t loopLength = 0;  // 0: no loop
};

// False with a message when the recipe cannot be rendered.
bool RenderInstrument(const SynthParams& synth, SampleData& sample, std::string& problem);

bool RenderTone(const SynthParams& synth, RawSample& raw, std::string& problem);
bool RenderFm(const SynthParams& synth, RawSample& raw, std::string& problem);
bool RenderDrum(const SynthParams& synth, RawSample& raw, std::string& problem);

// Shared by the voices: attack, decay and sustain at time t (seconds).
double EnvelopeAt(const SynthParams& synth, double t);

}  // namespace s3mcompose
