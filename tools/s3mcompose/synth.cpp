/*
 * Renders a recipe into signed 8-bit samples. The voice's renderer fills a RawSample with doubles
 * of any scale, FadeEnd silences the end of an unlooped one, and Quantise scales the result by its
 * peak. The fade comes first so that the peak is measured on the final shape.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace s3mcompose {

namespace {

constexpr double PEAK_LEVEL = 126;          // a hair under full scale
constexpr double END_FADE_SECONDS = 0.004;  // unlooped samples end without a click

void FadeEnd(RawSample& raw) {
    if (raw.loopLength > 0) return;
    const std::size_t fade = std::min<std::size_t>(
        raw.signal.size(), static_cast<std::size_t>(END_FADE_SECONDS * raw.c4Speed) + 1);
    for (std::size_t i = 0; i < fade; ++i) {
        // Counts from the end, so the last sample becomes 0. At 33488 Hz the fade spans 134
        // samples.
        raw.signal[raw.signal.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }
}

bool Quantise(const RawSample& raw, SampleData& sample, std::string& problem) {
    double peak = 0;
    for (double value : raw.signal) peak = std::max(peak, std::fabs(value));
    // Also catches an empty signal, and keeps the scaling below from dividing by zero.
    if (peak <= 0) {
        problem = "the recipe renders silence";
        return false;
    }
    sample.data.clear();
    for (double value : raw.signal) {
        const long level = std::lround(value * PEAK_LEVEL / peak);
        sample.data.push_back(static_cast<std::int8_t>(std::clamp(level, -128L, 127L)));
    }
    sample.c4Speed = raw.c4Speed;
    sample.looped = raw.loopLength > 0;
    sample.loopStart = sample.looped ? static_cast<std::uint32_t>(raw.loopStart) : 0;
    sample.loopEnd = sample.looped ? static_cast<std::uint32_t>(raw.loopStart + raw.loopLength) : 0;
    return true;
}

}  // namespace

double EnvelopeAt(const SynthParams& synth, double t) {
    // An attack of 0 starts at full level instead of dividing by zero.
    const double rise = synth.attack > 0 ? std::min(1.0, t / synth.attack) : 1.0;
    // The fall starts when the rise ends. With sustain 0.5, one decay constant later the level is
    // 0.5 + 0.5 * 0.368 = 0.68.
    const double fall = std::exp(-std::max(0.0, t - synth.attack) / synth.decay);
    return rise * (synth.sustain + (1 - synth.sustain) * fall);
}

bool RenderInstrument(const SynthParams& synth, SampleData& sample, std::string& problem) {
    RawSample raw;
    bool ok = false;
    switch (synth.voice) {
    case Voice::TONE:
        ok = RenderTone(synth, raw, problem);
        break;
    case Voice::FM:
        ok = RenderFm(synth, raw, problem);
        break;
    case Voice::DRUM:
        ok = RenderDrum(synth, raw, problem);
        break;
    }
    if (!ok) return false;
    if (raw.signal.size() > MAX_SAMPLE_LENGTH) {
        problem = "the sample is " + std::to_string(raw.signal.size()) + " long, more than " +
                  std::to_string(MAX_SAMPLE_LENGTH);
        return false;
    }
    FadeEnd(raw);
    return Quantise(raw, sample, problem);
}

}  // namespace s3mcompose
