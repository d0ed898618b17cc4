// The tune as a listener meets it in the export (music/glimmox1.ogg, its
// first pass faded out), measured by tools/tune_levels.sh: how long it
// plays and how far its level moves between the quiet and the loud parts.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_glimmox.h"
#include "support/shell.h"

namespace {

using testing_support::Shell;
using testing_support::ShellQuoted;

constexpr double MIN_FIRST_PASS_SECONDS = 180;
constexpr double MIN_SPREAD_DB = 8;

struct Levels {
    int status = -1;
    std::map<std::string, double> values;  // length, quietest, loudest, spread
    std::string out;
};

Levels Measure(const std::string& file) {
    Levels levels;
    const std::string script = testing_support::SourceDir() + "/tools/tune_levels.sh";
    levels.out = Shell(ShellQuoted(script) + " " + ShellQuoted(file) + " 2>&1", &levels.status);
    std::istringstream lines(levels.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        double value = 0;
        if (words >> key >> value && key != "window") levels.values[key] = value;
    }
    return levels;
}

// Recordings made by sox whose answer is known: the script measures what
// it says it measures, leaves out the first 8 s and the last 4 s, and
// refuses what it cannot measure.
TEST(TuneLevels, MeasuresKnownRecordings) {
    GLIMMOX_NEED_TOOL("sox");
    const std::string dir = testing_support::MakeTempDir("tune_levels");
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> stretches;  // seconds of a sine, its gain in dB
        double spread;
    } const cases[] = {
        {"steady", {{30, -12}}, 0},
        {"quiet-middle", {{16, -12}, {8, -26}, {8, -12}}, 14},
        {"loud-only-where-skipped", {{8, -6}, {20, -20}, {4, -6}}, 0},
    };
    for (const Case& c : cases) {
        std::string command, parts;
        int seconds = 0;
        for (std::size_t i = 0; i < c.stretches.size(); ++i) {
            const std::string part = ShellQuoted(dir + "/" + c.name + "-" + std::to_string(i) + ".wav");
            command += "sox -n -r 44100 -c 2 " + part + " synth " + std::to_string(c.stretches[i].first) +
                       " sine 440 gain " + std::to_string(c.stretches[i].second) + " && ";
            parts += part + " ";
            seconds += c.stretches[i].first;
        }
        const std::string file = dir + "/" + c.name + ".wav";
        command += "sox " + parts + ShellQuoted(file);
        int status = -1;
        Shell(command, &status);
        ASSERT_EQ(status, 0) << command;
        const Levels levels = Measure(file);
        ASSERT_EQ(levels.status, 0) << c.name << ": " << levels.out;
        EXPECT_NEAR(levels.values.at("length"), seconds, 0.01) << c.name;
        EXPECT_NEAR(levels.values.at("spread"), c.spread, 0.2) << c.name << ": " << levels.out;
    }

    const std::string shortFile = dir + "/short.wav";
    Shell("sox -n -r 44100 -c 2 " + ShellQuoted(shortFile) + " synth 10 sine 440");
    const Levels tooShort = Measure(shortFile);
    EXPECT_NE(tooShort.status, 0);
    EXPECT_NE(tooShort.out.find("no whole 4-second stretch"), std::string::npos) << tooShort.out;
    const Levels missing = Measure(dir + "/nothing-here.ogg");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.out.find("nothing-here.ogg"), std::string::npos) << missing.out;
}

// The first pass of the exported tune: three minutes at least, with a
// breakdown and a climax at least 8 dB apart (4-second RMS, the first 8 s
// and the fade-out left out).
TEST(TuneLevels, TheExportedFirstPassIsLongAndMovesInLevel) {
    GLIMMOX_NEED_TOOL("sox");
    const std::string dir = testing_support::MakeTempDir("tune_export") + "/issue";
    const auto run = testing_support::RunGlimmox({"--export=" + dir});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const Levels levels = Measure(dir + "/music/glimmox1.ogg");
    ASSERT_EQ(levels.status, 0) << levels.out;
    EXPECT_GE(levels.values.at("length"), MIN_FIRST_PASS_SECONDS);
    EXPECT_GE(levels.values.at("spread"), MIN_SPREAD_DB) << levels.out;
}

}  // namespace
