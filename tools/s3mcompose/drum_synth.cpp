// Drums: a sine whose pitch falls (the body of a kick, a tom or a snare)
// plus white noise through low- and high-pass filters (the snap, the hats,
// the cymbal), each with its own decay, then an optional soft clip.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "synth.h"

namespace s3mcompose {

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

// Xorshift: the same noise on every build, from the recipe's seed.
struct NoiseSource {
    std::uint32_t state = 1;
};

double NextNoise(NoiseSource& source) {
    std::uint32_t x = source.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    source.state = x;
    return static_cast<double>(x) / 2147483648.0 - 1.0;
}

// Two one-pole stages each, 12 dB an octave.
struct NoiseFilter {
    double lowCoefficient = 1;   // 1: open
    double highCoefficient = 0;  // 0: open
    double low[2] = {0, 0};
    double highState[2] = {0, 0};
};

double OnePoleCoefficient(double corner, double rate) {
    return 1 - std::exp(-TWO_PI * corner / rate);
}

NoiseFilter MakeFilter(const SynthParams& synth) {
    NoiseFilter filter;
    if (synth.lowpass > 0) filter.lowCoefficient = OnePoleCoefficient(synth.lowpass, synth.rate);
    if (synth.highpass > 0) filter.highCoefficient = OnePoleCoefficient(synth.highpass, synth.rate);
    return filter;
}

double Filter(NoiseFilter& filter, double value) {
    for (int stage = 0; stage < 2; ++stage) {
        filter.low[stage] += filter.lowCoefficient * (value - filter.low[stage]);
        value = filter.low[stage];
    }
    for (int stage = 0; stage < 2; ++stage) {
        filter.highState[stage] += filter.highCoefficient * (value - filter.highState[stage]);
        value -= filter.highState[stage];
    }
    return value;
}

}  // namespace

bool RenderDrum(const SynthParams& synth, RawSample& raw, std::string& problem) {
    if (synth.pitch <= 0 && synth.noise <= 0) {
        problem = "a drum needs a pitch or some noise";
        return false;
    }
    raw.c4Speed = static_cast<std::uint32_t>(std::lround(synth.rate));
    raw.signal.assign(static_cast<std::size_t>(std::lround(synth.length * synth.rate)), 0.0);
    NoiseSource source{static_cast<std::uint32_t>(synth.seed)};
    NoiseFilter filter = MakeFilter(synth);
    double phase = 0;
    for (std::size_t n = 0; n < raw.signal.size(); ++n) {
        const double t = static_cast<double>(n) / synth.rate;
        double value = 0;
        if (synth.pitch > 0) {
            const double frequency =
                synth.drop + (synth.pitch - synth.drop) * std::exp(-t / synth.pitchSweep);
            value += synth.tone * std::sin(TWO_PI * phase) * std::exp(-t / synth.toneDecay);
            phase += frequency / synth.rate;
        }
        if (synth.noise > 0) {
            value += synth.noise * Filter(filter, NextNoise(source)) * std::exp(-t / synth.noiseDecay);
        }
        if (synth.drive > 0) value = std::tanh(synth.drive * value) / std::tanh(synth.drive);
        raw.signal[n] = value * EnvelopeAt(synth, t);
    }
    return true;
}

}  // namespace s3mcompose
