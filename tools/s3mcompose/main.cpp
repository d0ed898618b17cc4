// s3mcompose SONG -o MODULE.S3M
// Builds a Scream Tracker 3 module from a song source: synthesises every
// instrument from its recipe, packs the patterns and writes the file.
// Nothing is written unless the whole song passes.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/file_io.h"
#include "s3m_writer.h"
#include "song_parser.h"
#include "synth.h"

namespace {

using namespace s3mcompose;

struct Options {
    std::string input;
    std::string output;
};

// Takes one input and an output in either order. A second input, an unknown option or a missing
// part fails; a repeated -o keeps the last name.
bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // With -o as the last argument there is no name to take, so it falls to the next branch
        // and is refused like an unknown option.
        if (arg == "-o" && i + 1 < argc) {
            options.output = argv[++i];
        } else if (!arg.empty() && arg.front() == '-') {
            return false;
        } else if (options.input.empty()) {
            options.input = arg;
        } else {
            return false;
        }
    }
    return !options.input.empty() && !options.output.empty();
}

// Stops at the first instrument that fails. Samples are appended in instrument order, because
// WriteS3m pairs samples[i] with song.instruments[i].
bool RenderAll(const Song& song, const std::string& source, std::vector<SampleData>& samples) {
    for (const InstrumentSpec& instrument : song.instruments) {
        SampleData sample;
        std::string problem;
        if (!RenderInstrument(instrument.synth, sample, problem)) {
            std::fprintf(stderr, "s3mcompose: %s: instrument %02d (%s): %s\n", source.c_str(),
                         instrument.number, instrument.label.c_str(), problem.c_str());
            return false;
        }
        samples.push_back(sample);
    }
    return true;
}

}  // namespace

// Each stage runs only if the one before it succeeded, and the output is opened last, so a bad
// song leaves an existing module as it was. Returns 2 for wrong usage and 1 for a failure in a
// later stage.
int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: s3mcompose SONG -o MODULE.S3M\n");
        return 2;
    }
    std::string text;
    if (!pc::ReadFileWhole(options.input, text)) {
        std::fprintf(stderr, "s3mcompose: cannot read %s\n", options.input.c_str());
        return 1;
    }
    Song song;
    std::string error;
    if (!ParseSong(text, options.input, song, error)) {
        std::fprintf(stderr, "s3mcompose: %s\n", error.c_str());
        return 1;
    }
    std::vector<SampleData> samples;
    if (!RenderAll(song, options.input, samples)) return 1;
    std::vector<std::uint8_t> module;
    if (!WriteS3m(song, samples, module, error)) {
        std::fprintf(stderr, "s3mcompose: %s: %s\n", options.input.c_str(), error.c_str());
        return 1;
    }
    // Building the string from the iterator range keeps the zero bytes in the module.
    if (!pc::WriteFileWhole(options.output, std::string(module.begin(), module.end()))) {
        std::fprintf(stderr, "s3mcompose: cannot write %s\n", options.output.c_str());
        return 1;
    }
    return 0;
}
