// The sound kit in whole runs: its failures on the plain text screen, the
// options it takes from MIDAS and the command line, and the --audio
// recording of the mixed output in step with the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "support/run_glimmox.h"
#include "support/tiny_modules.h"
#include "support/wav_file.h"

using namespace testing_support;

namespace {

long long SoundCallMs(const std::vector<TraceEvent>& trace, const std::string& call) {
    for (const auto& e : trace)
        if (e.kind == "sound" && !e.args.empty() && e.args[0] == call) return e.ms;
    return -1;
}

std::vector<std::string> SoundCalls(const std::vector<TraceEvent>& trace) {
    std::vector<std::string> calls;
    for (const auto& e : trace)
        if (e.kind == "sound")
            calls.push_back(e.args.empty() ? "" : e.args[0] + (e.args.size() > 1 ? " " + e.args[1] : ""));
    return calls;
}

std::size_t FrameAt(long long ms, int rate) {
    return static_cast<std::size_t>(ms * rate / 1000);
}

// --- Failures ----------------------------------------------------------------

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    const char* module;  // what lies in the run's folder as GLIMMOX1.S3M; null: none
    std::string message;
    std::size_t waitsAfterAnswer;  // of the animation, before the failure
};

std::string XmFile() {
    std::string xm = "Extended Module: tiny tune";
    xm.resize(2048, '\0');
    return xm;
}

// A module libxmp refuses although all its parts lie inside the file.
std::string UnplayableS3m() {
    std::string m = TinyS3m();
    m[0x24] = 0;  // no patterns for its order to play
    return m;
}

TEST(SoundKitRun, FailuresResetTheScreenReportOneLineShutDownAndEndWithZero) {
    const std::string tiny = TinyS3m();
    const std::string xm = XmFile();
    const std::string truncated = tiny.substr(0, tiny.size() - 10);
    const std::string unplayable = UnplayableS3m();
    const FailureCase cases[] = {
        {"bad second parameter", {"/NS", "x"}, {}, tiny.c_str(), "Invalid command line option", 0},
        {"bad later parameter", {"/NS", "-s5", "-z"}, {}, tiny.c_str(), "Unknown option character", 0},
        {"bad device in MIDAS", {}, {"MIDAS=-s9"}, tiny.c_str(), "Illegal Sound Device", 0},
        {"bad output mode", {"/NS", "-o8q"}, {}, tiny.c_str(), "Invalid output mode character", 0},
        {"no card to detect", {"/NS", "-s4"}, {}, tiny.c_str(), "Unable to detect Sound Device values", 0},
        {"no card answers",
         {"/NS", "-s2", "-p220", "-i7", "-d1"},
         {},
         tiny.c_str(),
         "Sound Device hardware failure",
         0},
        {"XM module", {}, {}, nullptr, "Unknown module format", 6},
        {"truncated module", {}, {}, nullptr, "Unexpected end of file", 6},
        {"module libxmp refuses", {}, {}, nullptr, "Invalid module file", 6},
    };
    const std::string* modules[] = {&tiny, &tiny, &tiny, &tiny, &tiny, &tiny, &xm, &truncated, &unplayable};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const FailureCase& c = cases[i];
        const std::string dir = MakeTempDir("fail" + std::to_string(i));
        WriteFile(dir + "/GLIMMOX1.S3M", *modules[i]);
        std::vector<std::string> args = {"--keys=y,Esc"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = RunGlimmox(args, dir, c.env);
        EXPECT_EQ(r.exitStatus, 0) << c.name << r.err;
        EXPECT_EQ(r.dump.end, "exit") << c.name;
        EXPECT_EQ(r.dump.exitCode, 0) << c.name;
        const std::string line = "MIDAS Error: " + c.message;
        EXPECT_EQ(r.dump.text[0], line + std::string(80 - line.size(), ' ')) << c.name;
        for (int row = 2; row <= 25; ++row) EXPECT_EQ(r.dump.text[row - 1], std::string(80, ' ')) << c.name;
        EXPECT_EQ(r.dump.cursorRow, 2) << c.name;
        EXPECT_EQ(r.dump.cellWidth, 9) << c.name;  // text mode 3 again
        // The text mode reset comes before the kit shuts down, and nothing after.
        std::vector<std::string> tail;
        auto key =
            std::find_if(r.trace.begin(), r.trace.end(), [](const TraceEvent& e) { return e.kind == "key"; });
        std::size_t waits = 0;
        for (auto e = key; e != r.trace.end(); ++e) {
            if (e->kind == "wait") ++waits;
            if (e->kind == "reset" || e->kind == "end" || (e->kind == "sound" && e->args[0] == "shutdown"))
                tail.push_back(e->kind);
        }
        EXPECT_EQ(tail, (std::vector<std::string>{"reset", "sound", "end"})) << c.name;
        EXPECT_EQ(waits, c.waitsAfterAnswer) << c.name;
        std::filesystem::remove_all(dir);
    }
}

TEST(SoundKitRun, MissingModuleIsReportedAfterTheFirstFrames) {
    // Beside a copy of the program with no module: neither folder has one.
    const std::string dir = MakeTempDir("nomodule");
    const std::string program = dir + "/glimmox";
    std::filesystem::copy_file(ProgramPath(), program);
    const RunResult r = RunGlimmox({"--keys=y,Esc"}, dir, {}, program);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.dump.text[0].substr(0, 32), "MIDAS Error: File does not exist");
    EXPECT_EQ(SoundCalls(r.trace), (std::vector<std::string>{"reset", "env", "cmdline 2", "start 5",
                                                             "load GLIMMOX1.S3M", "shutdown"}));
    std::filesystem::remove_all(dir);
}

TEST(SoundKitRun, CommandLineOverridesMidasAndTheFirstParameterIsNotAnOption) {
    const std::string dir = MakeTempDir("override");
    WriteFile(dir + "/GLIMMOX1.S3M", TinyS3m());
    // MIDAS names a card headless cannot detect; the command line's device 5 wins.
    RunResult r = RunGlimmox({"--keys=y", "/NS", "-s5"}, dir, {"MIDAS=-s4 -m22050"});
    EXPECT_EQ(SoundCalls(r.trace),
              (std::vector<std::string>{"reset", "env", "cmdline 2", "start 5", "load GLIMMOX1.S3M"}));
    // "-s9" as the first parameter is the ticker's business, not the kit's.
    r = RunGlimmox({"--keys=y", "-s9"}, dir);
    EXPECT_EQ(SoundCalls(r.trace).back(), "load GLIMMOX1.S3M");
    std::filesystem::remove_all(dir);
}

// --- The recording -------------------------------------------------------------

TEST(SoundKitRun, RecordingHoldsTheBuiltModuleFromItsStartInStepWithTheClock) {
    const std::string dir = MakeTempDir("record");
    const std::string wav = dir + "/music.wav";
    const RunResult r = RunGlimmox({"--keys=y", "--audio=" + wav});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(SoundCalls(r.trace),
              (std::vector<std::string>{"reset", "env", "cmdline 2", "start 1", "load GLIMMOX1.S3M"}));
    const Wav w = ReadWav(wav);
    ASSERT_EQ(w.rate, 44100);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.Frames(), FrameAt(r.dump.clockMs, 44100));  // every wait mixed exactly its share
    const std::size_t start = FrameAt(SoundCallMs(r.trace, "load"), 44100);
    EXPECT_TRUE(w.Silent(0, start));
    EXPECT_FALSE(w.Silent(start, start + 44100 / 2));            // the first half second
    EXPECT_FALSE(w.Silent(w.Frames() - 44100 / 2, w.Frames()));  // and still at the end
    std::filesystem::remove_all(dir);
}

TEST(SoundKitRun, RecordingFallsSilentWhenMusicIsTurnedOff) {
    const std::string dir = MakeTempDir("recordoff");
    const std::string wav = dir + "/music.wav";
    const RunResult r = RunGlimmox({"--keys=y,Down*4,Enter,Enter,Esc,Esc", "--audio=" + wav, "/NS"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const Wav w = ReadWav(wav);
    ASSERT_EQ(w.rate, 44100);
    EXPECT_EQ(w.Frames(), FrameAt(r.dump.clockMs, 44100));
    const std::size_t start = FrameAt(SoundCallMs(r.trace, "load"), 44100);
    const std::size_t stop = FrameAt(SoundCallMs(r.trace, "stop"), 44100);
    ASSERT_GT(stop, start);
    EXPECT_FALSE(w.Silent(start, stop));
    EXPECT_TRUE(w.Silent(stop, w.Frames()));
    EXPECT_GT(w.Frames(), stop + 44100);  // the menu and the closing picture went on
    std::filesystem::remove_all(dir);
}

TEST(SoundKitRun, MixingRateAndOutputModeShapeTheRecording) {
    const std::string dir = MakeTempDir("format");
    WriteFile(dir + "/GLIMMOX1.S3M", TinyMod("6CHN", 6));  // told by its header, not its name
    struct Case {
        std::vector<std::string> options;
        int rate, channels, bits;
    };
    const Case cases[] = {
        {{"-m22050", "-o8m"}, 22050, 1, 8}, {{"-om", "-o1"}, 44100, 1, 16},
        {{"-m100"}, 8000, 2, 16},  // clamped to what the mixer takes
        {{"-m96000"}, 48000, 2, 16},        {{"-s3", "-m11025"}, 11025, 2, 16},
    };
    for (const Case& c : cases) {
        const std::string wav = dir + "/out.wav";
        std::vector<std::string> args = {"--keys=y", "--audio=" + wav, "/NS"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult r = RunGlimmox(args, dir);
        const Wav w = ReadWav(wav);
        EXPECT_EQ(w.rate, c.rate) << c.options[0];
        EXPECT_EQ(w.channels, c.channels) << c.options[0];
        EXPECT_EQ(w.bits, c.bits) << c.options[0];
        EXPECT_EQ(w.Frames(), FrameAt(r.dump.clockMs, c.rate)) << c.options[0];
        const std::size_t start = FrameAt(SoundCallMs(r.trace, "load"), c.rate);
        EXPECT_TRUE(w.Silent(0, start)) << c.options[0];
        EXPECT_FALSE(w.Silent(start, w.Frames())) << c.options[0];
        std::filesystem::remove(wav);
    }
    std::filesystem::remove_all(dir);
}

TEST(SoundKitRun, RecordingWithoutMusicIsSilenceAsLongAsTheRun) {
    const std::string dir = MakeTempDir("recordno");
    const std::string wav = dir + "/quiet.wav";
    for (std::vector<std::string> args : {std::vector<std::string>{"--keys=n"}, {"--keys=y", "/NS", "-s5"}}) {
        args.push_back("--audio=" + wav);
        const RunResult r = RunGlimmox(args);
        const Wav w = ReadWav(wav);
        ASSERT_EQ(w.rate, 44100) << args[0];
        EXPECT_EQ(w.Frames(), FrameAt(r.dump.clockMs, 44100)) << args[0];
        EXPECT_TRUE(w.Silent(0, w.Frames())) << args[0];
        std::filesystem::remove(wav);
    }
    std::filesystem::remove_all(dir);
}

TEST(SoundKitRun, VolumeZeroRecordsSilence) {
    const std::string dir = MakeTempDir("volume");
    const std::string wav = dir + "/v.wav";
    RunGlimmox({"--keys=y", "--audio=" + wav, "--volume=0"});
    const Wav w = ReadWav(wav);
    ASSERT_GT(w.Frames(), 0u);
    EXPECT_TRUE(w.Silent(0, w.Frames()));
    std::filesystem::remove_all(dir);
}

// A lone -- ends the host options: what follows reaches the magazine as
// typed, even with two dashes, and host options before it still count.
TEST(SoundKitRun, ParametersAfterTheMarkerReachTheKitAsTyped) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* firstRow;
    };
    const std::vector<Case> cases = {
        {{"--keys=y", "/NS", "--", "--x"}, 0, "MIDAS Error: Unknown option character"},
        {{"/NS", "--keys=y", "--", "-s9"},
         0,
         "MIDAS Error: "},                         // -s9: no such device; host option before it taken
        {{"--keys=y", "/NS", "--x"}, 2, nullptr},  // without the marker it is a host option
        {{"--keys=n,Esc", "--", "--", "/NS"}, 0, nullptr},  // the second -- is the magazine's first parameter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const RunResult r = RunGlimmox(c.args);
        EXPECT_EQ(r.exitStatus, c.status) << r.err;
        if (c.firstRow) {
            EXPECT_EQ(r.dump.text[0].rfind(c.firstRow, 0), 0u) << r.dump.text[0];
        }
    }
}

}  // namespace
