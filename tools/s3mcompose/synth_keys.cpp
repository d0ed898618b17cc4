/*
 * Sets one field of SynthParams from a key and its text. Voice and wave take words; the other keys
 * are looked up in a table that gives the field and its range. Keys are accepted whatever the
 * voice is, so the lines of a recipe may come in any order.
 */
#include "synth_keys.h"

#include <cstdio>
#include <cstdlib>

namespace s3mcompose {

namespace {

// Both bounds are inclusive, and the messages quote them as they stand here.
struct NumberKey {
    const char* key;
    double SynthParams::*field;
    double low;
    double high;
};

constexpr double MAX_SECONDS = 4;

// The lower bounds of sweep and decay stay above 0 because the envelope and the corner divide by
// them.
const NumberKey NUMBER_KEYS[] = {
    {"period", &SynthParams::period, 16, 250},
    {"duty", &SynthParams::duty, 0.01, 0.99},
    {"harmonics", &SynthParams::harmonics, 1, 120},
    {"detune", &SynthParams::detune, 0, 100},
    {"bright", &SynthParams::bright, 0, 120},
    {"dark", &SynthParams::dark, 0, 120},
    {"sweep", &SynthParams::sweep, 0.001, MAX_SECONDS},
    {"ratio", &SynthParams::ratio, 0.25, 16},
    {"index", &SynthParams::index, 0, 20},
    {"index-end", &SynthParams::indexEnd, 0, 20},
    {"attack", &SynthParams::attack, 0, MAX_SECONDS},
    {"decay", &SynthParams::decay, 0.001, 60},
    {"sustain", &SynthParams::sustain, 0, 1},
    {"length", &SynthParams::length, 0.005, MAX_SECONDS},
    {"loop", &SynthParams::loop, 0, 2000},
    {"rate", &SynthParams::rate, 4000, 48000},
    {"pitch", &SynthParams::pitch, 0, 10000},
    {"drop", &SynthParams::drop, 0, 10000},
    {"pitch-sweep", &SynthParams::pitchSweep, 0.001, MAX_SECONDS},
    {"tone", &SynthParams::tone, 0, 4},
    {"tone-decay", &SynthParams::toneDecay, 0.001, 60},
    {"noise", &SynthParams::noise, 0, 4},
    {"noise-decay", &SynthParams::noiseDecay, 0.001, 60},
    {"lowpass", &SynthParams::lowpass, 0, 24000},
    {"highpass", &SynthParams::highpass, 0, 24000},
    {"drive", &SynthParams::drive, 0, 20},
    {"seed", &SynthParams::seed, 1, 1e9},
};

// %g drops trailing zeros: 0.25 stays "0.25" and 48000 stays "48000", but 1e9 reads "1e+09".
std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool ParseNumber(const std::string& text, double& value) {
    // For an empty text strtod stops where it starts, which is also the end, so the test below
    // would pass.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be used up: "0.5s" stops at the s and fails.
    return end == text.c_str() + text.size();
}

// An unknown word leaves the voice as it was.
bool SetVoice(SynthParams& synth, const std::string& value) {
    if (value == "tone")
        synth.voice = Voice::TONE;
    else if (value == "fm")
        synth.voice = Voice::FM;
    else if (value == "drum")
        synth.voice = Voice::DRUM;
    else
        return false;
    return true;
}

bool SetWave(SynthParams& synth, const std::string& value) {
    if (value == "sine")
        synth.wave = Wave::SINE;
    else if (value == "triangle")
        synth.wave = Wave::TRIANGLE;
    else if (value == "saw")
        synth.wave = Wave::SAW;
    else if (value == "square")
        synth.wave = Wave::SQUARE;
    else if (value == "pulse")
        synth.wave = Wave::PULSE;
    else
        return false;
    return true;
}

}  // namespace

bool SetSynthValue(SynthParams& synth, const std::string& key, const std::string& value,
                   std::string& problem) {
    if (key == "voice") {
        if (SetVoice(synth, value)) return true;
        problem = "voice is tone, fm or drum";
        return false;
    }
    if (key == "wave") {
        if (SetWave(synth, value)) return true;
        problem = "wave is sine, triangle, saw, square or pulse";
        return false;
    }
    for (const NumberKey& entry : NUMBER_KEYS) {
        if (key != entry.key) continue;
        double number = 0;
        // strtod also reads "nan" and "inf". Comparisons with nan are false and infinity lies
        // outside every range, so both are refused.
        if (ParseNumber(value, number) && number >= entry.low && number <= entry.high) {
            // Written only after the check, so a refused value leaves the recipe unchanged.
            synth.*entry.field = number;
            return true;
        }
        problem = key + " takes a number from " + FormatNumber(entry.low) + " to " + FormatNumber(entry.high);
        return false;
    }
    problem = "unknown instrument key \"" + key + "\"";
    return false;
}

}  // namespace s3mcompose
