// The song as the source describes it: header values, channels, synthesis
// recipes for the instruments, patterns of cells and the order list. The
// values are kept as the S3M file stores them, so writing is a plain copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace s3mcompose {

constexpr int PATTERN_ROWS = 64;
constexpr int MAX_CHANNELS = 16;  // S3M knows 16 sample channels: L1-L8, R1-R8
constexpr int MAX_INSTRUMENTS = 99;
constexpr int MAX_PATTERNS = 100;
constexpr int MAX_ORDERS = 254;    // 254 and 255 are order list markers
constexpr int MAX_SONG_NAME = 27;  // 28 bytes with the terminating zero
constexpr int MAX_SAMPLE_NAME = 27;
constexpr int MAX_FILE_NAME = 12;
constexpr std::uint8_t NOTE_NONE = 255;
constexpr std::uint8_t NOTE_CUT = 254;
constexpr int VOLUME_NONE = -1;

struct Cell {
    std::uint8_t note = NOTE_NONE;  // octave in the high nibble, semitone in the low one
    std::uint8_t instrument = 0;    // 0: none
    int volume = VOLUME_NONE;       // 0-64
    std::uint8_t command = 0;       // 1 = A ... 26 = Z; 0: none
    std::uint8_t info = 0;
};

struct Pattern {
    int number = 0;
    std::string label;
    std::vector<std::vector<Cell>> rows;  // PATTERN_ROWS rows of one cell per channel
};

struct ChannelSpec {
    int pan = 7;  // 0 left ... 15 right
    std::string label;
};

enum class Voice { TONE, FM, DRUM };
enum class Wave { SINE, TRIANGLE, SAW, SQUARE, PULSE };

// Every synthesis parameter with its default; each voice reads its own.
struct SynthParams {
    Voice voice = Voice::TONE;
    Wave wave = Wave::SQUARE;
    // pitched voices (tone, fm): tuned so that C-4 plays middle C
    double period = 128;    // samples per cycle at C-4
    double duty = 0.5;      // pulse width
    double harmonics = 40;  // highest partial kept
    double detune = 0;      // cents of a second oscillator; 0: none
    double bright = 0;      // low-pass corner at the start, in partials; 0: open
    double dark = 0;        // low-pass corner once the sweep has settled
    double sweep = 0.1;     // time constant of the corner's move, seconds
    double ratio = 1;       // fm: modulator frequency over carrier frequency
    double index = 1;       // fm: modulation index at the start
    double indexEnd = 0;    // fm: modulation index once settled
    double attack = 0.002;  // seconds of linear rise
    double decay = 0.3;     // time constant of the fall towards sustain, seconds
    double sustain = 1;     // level held by the loop, 0-1
    double length = 0.25;   // seconds before the loop starts (or the whole sample)
    double loop = 0;        // cycles in the sustain loop; 0: no loop
    // drums: a falling sine plus filtered noise at a fixed rate
    double rate = 22050;
    double pitch = 0;          // Hz at the start; 0: no tone
    double drop = 0;           // Hz the pitch falls to
    double pitchSweep = 0.05;  // time constant of the fall, seconds
    double tone = 1;
    double toneDecay = 0.2;
    double noise = 0;
    double noiseDecay = 0.1;
    double lowpass = 0;   // Hz; 0: open
    double highpass = 0;  // Hz; 0: open
    double drive = 0;     // soft saturation; 0: none
    double seed = 1;
};

struct InstrumentSpec {
    int number = 0;
    std::string label;
    std::string sampleName;
    std::string fileName;
    int volume = 64;
    SynthParams synth;
};

struct Song {
    std::string title;
    int speed = 6;
    int tempo = 125;
    int globalVolume = 64;
    int masterVolume = 48;
    std::vector<ChannelSpec> channels;
    std::vector<InstrumentSpec> instruments;  // numbered 1, 2, ...
    std::vector<Pattern> patterns;            // numbered 0, 1, ...
    std::vector<int> orders;
};

}  // namespace s3mcompose
