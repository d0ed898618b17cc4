// The pitched voices. One cycle at C-4 spans `period` samples; the sample
// runs `length` seconds of envelope, then loops `loop` cycles in which the
// envelope and the tone colour stand still.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "synth.h"

namespace s3mcompose {

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

// Both lengths are multiples of period, so the loop starts and ends where the base tone's phase is
// zero.
struct PitchedLayout {
    int period = 128;
    std::size_t loopStart = 0;   // whole cycles of attack and decay
    std::size_t loopLength = 0;  // whole cycles held by the loop
};

bool LayOut(const SynthParams& synth, RawSample& raw, PitchedLayout& layout, std::string& problem) {
    layout.period = static_cast<int>(std::lround(synth.period));
    // The key table lets fractions through, but a cycle must fill whole samples for the loop to
    // close.
    if (std::fabs(synth.period - layout.period) > 1e-9) {
        problem = "period is a whole number of samples";
        return false;
    }
    // At this rate one cycle lasts as long as one of middle C: a period of 128 gives 128 * 261.63,
    // or 33488 Hz.
    raw.c4Speed = static_cast<std::uint32_t>(std::lround(MIDDLE_C * layout.period));
    // Rounds up to whole cycles. The default 0.25 s at 33488 Hz is 65.4 cycles of 128 samples, so
    // the loop starts after 66 cycles, at sample 8448.
    const double cycles = std::ceil(synth.length * raw.c4Speed / layout.period);
    layout.loopStart = static_cast<std::size_t>(cycles) * layout.period;
    // The loop is rounded to whole cycles too: 2.4 becomes 2, and anything under 0.5 means no
    // loop.
    layout.loopLength = static_cast<std::size_t>(std::lround(synth.loop)) * layout.period;
    raw.loopStart = layout.loopStart;
    raw.loopLength = layout.loopLength;
    raw.signal.assign(layout.loopStart + layout.loopLength, 0.0);
    return true;
}

// Time as the envelope sees it: it stops at the loop start.
double EnvelopeTime(const PitchedLayout& layout, const RawSample& raw, std::size_t n) {
    // With time held still, level and tone colour are the same at both ends of the loop, so the
    // jump back makes no step.
    return static_cast<double>(std::min(n, layout.loopStart)) / raw.c4Speed;
}

// Sine and cosine weights of partial k of a wave with peak about 1.
void Partial(const SynthParams& synth, int k, double& sineWeight, double& cosineWeight) {
    // These are the Fourier series of the waves, without a constant part, so even a narrow pulse
    // stays centred on zero.
    const double kd = static_cast<double>(k);
    sineWeight = 0;
    cosineWeight = 0;
    switch (synth.wave) {
    case Wave::SINE:
        sineWeight = k == 1 ? 1 : 0;
        break;
    case Wave::SAW:
        sineWeight = (k % 2 == 1 ? 1 : -1) * 2 / (std::numbers::pi * kd);
        break;
    case Wave::SQUARE:
        sineWeight = k % 2 == 1 ? 4 / (std::numbers::pi * kd) : 0;
        break;
    case Wave::TRIANGLE:
        // Only odd partials sound, with alternating signs: k / 2 is 0, 1, 2 for k = 1, 3, 5, which
        // gives plus, minus, plus.
        sineWeight = k % 2 == 1
                         ? ((k / 2) % 2 == 0 ? 1 : -1) * 8 / (std::numbers::pi * std::numbers::pi * kd * kd)
                         : 0;
        break;
    case Wave::PULSE:
        // At duty 0.5 this matches the square: partial 1 gets 2 * (1 + 1) / pi = 4 / pi, and the
        // cosine part vanishes.
        sineWeight = 2 * (1 - std::cos(TWO_PI * kd * synth.duty)) / (std::numbers::pi * kd);
        cosineWeight = 2 * std::sin(TWO_PI * kd * synth.duty) / (std::numbers::pi * kd);
        break;
    }
}

// The low-pass corner in partials at envelope time t; 0 leaves the wave open.
double CornerAt(const SynthParams& synth, double t) {
    if (synth.bright <= 0) return 0;
    // Without dark the corner stays at bright. With bright 20 and dark 5 it moves from 20 towards
    // 5 and is at about 10.5 after one sweep constant.
    const double settled = synth.dark > 0 ? synth.dark : synth.bright;
    return settled + (synth.bright - settled) * std::exp(-t / synth.sweep);
}

double Colour(double corner, double frequency) {
    if (corner <= 0) return 1;
    const double x = frequency / corner;
    // The gain is 0.71 at the corner and 0.24 at twice the corner, so partials fade out gradually
    // instead of being cut off.
    return 1 / std::sqrt(1 + x * x * x * x);
}

struct PartialTable {
    std::vector<double> sineWeights;  // index k - 1
    std::vector<double> cosineWeights;
};

// The weights do not depend on time, so they are worked out once per instrument and not for every
// sample. A fraction in harmonics is dropped.
PartialTable MakePartials(const SynthParams& synth) {
    PartialTable table;
    for (int k = 1; k <= static_cast<int>(synth.harmonics); ++k) {
        double sineWeight = 0;
        double cosineWeight = 0;
        Partial(synth, k, sineWeight, cosineWeight);
        table.sineWeights.push_back(sineWeight);
        table.cosineWeights.push_back(cosineWeight);
    }
    return table;
}

// One band-limited oscillator: `ratio` times the base pitch at `cycles`.
double Oscillator(const PartialTable& partials, int period, double ratio, double cycles, double corner) {
    double value = 0;
    for (std::size_t i = 0; i < partials.sineWeights.size(); ++i) {
        const double partial = static_cast<double>(i + 1) * ratio;
        // Partials only rise from here, so the loop can stop. With a period of 128 and ratio 1 the
        // highest one kept is 63. A detuned oscillator reaches the limit at its own, higher
        // frequencies.
        if (partial >= period / 2.0) break;  // above the sample's own Nyquist
        const double sineWeight = partials.sineWeights[i];
        const double cosineWeight = partials.cosineWeights[i];
        if (sineWeight == 0 && cosineWeight == 0) continue;
        const double angle = TWO_PI * partial * cycles;
        value += Colour(corner, partial) * (sineWeight * std::sin(angle) + cosineWeight * std::cos(angle));
    }
    return value;
}

// The second oscillator's pitch over the first, fitted to whole cycles of the loop.
bool DetuneRatio(const SynthParams& synth, const PitchedLayout& layout, double& ratio, std::string& problem) {
    ratio = std::pow(2.0, synth.detune / 1200);
    if (layout.loopLength == 0) return true;
    const double loopCycles = static_cast<double>(layout.loopLength / layout.period);
    // Rounding lets the second oscillator close its loop as well. At 10 cents the ratio is 1.0058:
    // 200 cycles become 201.16, rounded to 201, so the ratio used is 1.005. With 50 cycles the
    // result rounds back to 50, the detune would vanish, and the recipe is refused.
    const double detunedCycles = std::round(loopCycles * ratio);
    if (detunedCycles == loopCycles) {
        problem = "the loop is too short for this detune; give it more cycles";
        return false;
    }
    ratio = detunedCycles / loopCycles;
    return true;
}

}  // namespace

bool RenderTone(const SynthParams& synth, RawSample& raw, std::string& problem) {
    PitchedLayout layout;
    if (!LayOut(synth, raw, layout, problem)) return false;
    double detuneRatio = 1;
    const bool detuned = synth.detune > 0;
    if (detuned && !DetuneRatio(synth, layout, detuneRatio, problem)) return false;
    const PartialTable partials = MakePartials(synth);
    for (std::size_t n = 0; n < raw.signal.size(); ++n) {
        const double t = EnvelopeTime(layout, raw, n);
        const double corner = CornerAt(synth, t);
        // The phase comes from n directly and not from a running sum, so no rounding error builds
        // up over the sample.
        const double cycles = static_cast<double>(n) / layout.period;
        double value = Oscillator(partials, layout.period, 1, cycles, corner);
        // Halving the sum keeps two oscillators within the range of one.
        if (detuned) value = (value + Oscillator(partials, layout.period, detuneRatio, cycles, corner)) / 2;
        raw.signal[n] = value * EnvelopeAt(synth, t);
    }
    return true;
}

bool RenderFm(const SynthParams& synth, RawSample& raw, std::string& problem) {
    PitchedLayout layout;
    if (!LayOut(synth, raw, layout, problem)) return false;
    const double loopCycles = static_cast<double>(layout.loopLength / layout.period);
    const double modulatorCycles = synth.ratio * loopCycles;
    // The modulator must also end the loop at the phase where it began. A ratio of 1.5 with 3
    // cycles gives 4.5 and is refused; with 4 cycles it gives 6 and passes. The tolerance allows
    // for ratios that a double cannot hold exactly.
    if (layout.loopLength > 0 && std::fabs(modulatorCycles - std::round(modulatorCycles)) > 1e-6) {
        problem = "ratio times loop must be a whole number, or the loop clicks";
        return false;
    }
    for (std::size_t n = 0; n < raw.signal.size(); ++n) {
        const double t = EnvelopeTime(layout, raw, n);
        // Moves from index to index-end with the same sweep constant that the tone voice uses for
        // its corner. Because t stops at the loop start, the index is steady inside the loop.
        const double index = synth.indexEnd + (synth.index - synth.indexEnd) * std::exp(-t / synth.sweep);
        const double cycles = static_cast<double>(n) / layout.period;
        const double modulator = std::sin(TWO_PI * synth.ratio * cycles);
        // The modulator shifts the carrier's phase, so index is the largest shift in radians; at 0
        // a plain sine remains.
        raw.signal[n] = std::sin(TWO_PI * cycles + index * modulator) * EnvelopeAt(synth, t);
    }
    return true;
}

}  // namespace s3mcompose
