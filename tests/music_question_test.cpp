// The start-up music question: texts, colours and places, the keys it takes,
// the "hrmph." reply, the yes path's waits and sound-kit calls, and the
// palette both paths leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "assets/screens.h"
#include "display/console.h"
#include "display/crunched.h"
#include "display/palette.h"
#include "music/music_control.h"
#include "session/session.h"
#include "support/machine_fixture.h"
#include "support/run_glimmox.h"
#include "support/tiny_modules.h"

using namespace testing_support;

namespace {

// --- In-process: the no path, seen at every wait ---------------------------

struct Snapshot {
    // The cells are pairs of bytes, the character and then its attribute; the palette has three
    // bytes for each colour.
    std::vector<uint8_t> cells, dac;
};

// The pump is a plain function with no link to the fixture, so what it collects lives here, and
// SetUp empties it before each test.
std::vector<Snapshot> snapshots;

// Keeps what the screen showed during each wait.
void CapturePump(pc::Machine& m, int64_t, bool untilKey) {
    // A wait for a key means the typed keys ran out. The test is marked failed, but an "n" is
    // typed so the question can end and the run does not hang.
    if (untilKey) {
        ADD_FAILURE() << "the question waited for a key the test did not type";
        pc::TypeKey({'n', 0x31, false});
        return;
    }
    // These are copies, one for each timed wait, so the index of a snapshot is the number of waits
    // before it, and later drawing does not alter it.
    snapshots.push_back({std::vector<uint8_t>(m.device.cells.begin(), m.device.cells.end()),
                         std::vector<uint8_t>(m.device.dac.begin(), m.device.dac.end())});
}

const pc::Presenter CAPTURE = {nullptr, nullptr, CapturePump, 0, false, nullptr};

class MusicQuestionTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        // The session is reached through a global accessor, so what an earlier test left there
        // must be reset.
        session::Session() = session::SessionState{};
        snapshots.clear();
        // Taken before the question runs its fades, as the palette the tests compare against.
        startPalette.assign(Device().dac.begin(), Device().dac.end());
        pc::TheMachine().presenter = &CAPTURE;
    }
    void TearDown() override { pc::TheMachine().presenter = nullptr; }

    // Columns and rows count from 1, as on the screen; only the character byte of each cell is
    // read.
    static std::string Row(const Snapshot& s, int column, int row, int count) {
        std::string out;
        for (int c = column; c < column + count; ++c)
            out += static_cast<char>(s.cells[display::CellOffset(c, row)]);
        return out;
    }
    static uint8_t Attr(const Snapshot& s, int column, int row) {
        return s.cells[display::CellOffset(column, row) + 1];
    }

    std::vector<uint8_t> startPalette;
};

// A fade makes 64 waits whatever its speed, so the tests can find a moment by counting: the
// question is fully shown at snapshot 127 and the first one after the answer is 128.
constexpr std::size_t FADE_STEPS = 64;
constexpr std::size_t WAITS_BEFORE_ANSWER = 2 * FADE_STEPS;  // FadeOut(5), FadeIn(1)

TEST_F(MusicQuestionTest, AsksBesideThePictureInGreyAndDarkGrey) {
    // The answer is typed before the question starts, so it is waiting in the queue when the fades
    // are over.
    Type('n', 0x31);
    music::AskForMusic();
    ASSERT_GE(snapshots.size(), WAITS_BEFORE_ANSWER);
    const Snapshot& asked = snapshots[WAITS_BEFORE_ANSWER - 1];  // the last step of the fade-in
    EXPECT_EQ(Row(asked, 22, 6, 15), "\"tunez?\" (y/n) ");
    // The quoted word and the blank after it are grey; of "(y/n) " only the y and the n are, while
    // the brackets, the slash and the last blank are dark grey.
    const uint8_t colours[15] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 7, 8, 7, 8, 8};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Attr(asked, 22 + i, 6), colours[i]) << "column " << 22 + i;
    EXPECT_EQ(Row(asked, 22, 7, 1), "/");
    EXPECT_EQ(Attr(asked, 22, 7), 7);
    EXPECT_EQ(asked.dac, startPalette);  // shown in the start-up colours

    // Everything else is the picture.
    display::ClearScreen();
    // The picture is drawn afresh on the device to compare with; the snapshot is a copy and keeps
    // the question as it was asked.
    display::DrawCrunched(assets::MusicPromptScreen);
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            // The 15 cells of the question on row 6 and the single "/" below its first column are
            // the only ones that may differ from the picture.
            if ((row == 6 && column >= 22 && column <= 36) || (row == 7 && column == 22)) continue;
            const int at = display::CellOffset(column, row);
            ASSERT_EQ(asked.cells[at], Device().cells[at]) << column << "," << row;
            ASSERT_EQ(asked.cells[at + 1], Device().cells[at + 1]) << column << "," << row;
        }
}

TEST_F(MusicQuestionTest, NoRepliesHrmphInsideTheQuotesBeforeTheFade) {
    Type('n', 0x31);
    music::AskForMusic();
    // Index 128 is read next, so there must be at least 129 snapshots.
    ASSERT_GT(snapshots.size(), WAITS_BEFORE_ANSWER);
    const Snapshot& replied = snapshots[WAITS_BEFORE_ANSWER];  // the closing fade's first step
    // "hrmph." has six letters like "tunez?", so it fills columns 23 to 28 exactly and leaves the
    // quotes and "(y/n)" in place.
    EXPECT_EQ(Row(replied, 22, 6, 15), "\"hrmph.\" (y/n) ");
    for (int c = 23; c <= 28; ++c) EXPECT_EQ(Attr(replied, c, 6), 7);
    // The palette is still at full strength at the first step of the fade, so the reply can be
    // read before it darkens.
    EXPECT_EQ(replied.dac, startPalette);
    // The closing fade-out(5), then fade-in(0) and fade-out(0) around the greys.
    EXPECT_EQ(snapshots.size(), WAITS_BEFORE_ANSWER + 3 * FADE_STEPS);
    // Snapshot 192 is the first after the closing fade-out: the text has been cleared before the
    // next fade-in starts.
    EXPECT_EQ(Row(snapshots[WAITS_BEFORE_ANSWER + FADE_STEPS], 1, 6, 80), std::string(80, ' '));
}

TEST_F(MusicQuestionTest, BothPathsEndBlackWithTheMenuGreysSaved) {
    Type('N', 0x31);
    music::AskForMusic();
    const session::SessionState& s = session::Session();
    EXPECT_EQ(s.mainItem, 1);
    EXPECT_EQ(s.fadeSpeed, 3);
    EXPECT_FALSE(s.soundInitialised);
    EXPECT_FALSE(s.musicPlaying);
    // The device is black while the saved palette keeps the colours, so a later fade-in has values
    // to return to.
    EXPECT_TRUE(std::all_of(Device().dac.begin(), Device().dac.end(), [](uint8_t v) { return v == 0; }));
    std::vector<uint8_t> expected = startPalette;
    // Colour n starts at byte 3n: bytes 3 to 5 are colour 1 at 42, bytes 6 to 8 colour 2 at 63.
    // The other colours keep their start-up values.
    std::fill_n(expected.begin() + 3, 3, 42);
    std::fill_n(expected.begin() + 6, 3, 63);
    EXPECT_EQ(std::vector<uint8_t>(display::SavedPalette().begin(), display::SavedPalette().end()), expected);
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) ASSERT_EQ(CharAt(column, row), ' ');
}

// Codes are upper-cased only from a-z, and a scan code is tested like a
// character: Alt+F7's scan code is "n".
TEST_F(MusicQuestionTest, OtherKeysAreReadAndIgnoredAndAScanCodeCanAnswer) {
    // A key with character 0 is read as two codes, the 0 and then the scan code. Only the 110 of
    // Alt+F7 answers here; it is the code of "n", so the reply is the one for no.
    Type('x', 0x2D);
    Type('Q', 0x10);
    Type(0xE1, 0);     // no upper case beyond z
    Type(0, 0x3B);     // F1: 0, then 59
    Type(0x0E, 0x31);  // Ctrl+N is no "n"
    Type(0, 0x6E);     // Alt+F7: 0, then 110 = "n"
    Type('y', 0x15);   // never read
    music::AskForMusic();
    // The last key is kept as it was read, 110, and not as the upper-case 78.
    EXPECT_EQ(session::Session().lastKey, 0x6E);
    EXPECT_FALSE(session::Session().soundInitialised);
    // Ignored keys add no waits: the count is the same 320 as for a plain "n".
    EXPECT_EQ(snapshots.size(), WAITS_BEFORE_ANSWER + 3 * FADE_STEPS);
    EXPECT_EQ(Row(snapshots[WAITS_BEFORE_ANSWER], 23, 6, 6), "hrmph.");
    // Reading stops at the answer, so the "y" typed after it is still in the queue.
    EXPECT_EQ(pc::TheMachine().keys.size(), 1u);
}

TEST_F(MusicQuestionTest, StopAndReleaseDoNothingWhenNoMusicWasAskedFor) {
    music::StopMusic();
    music::ReleaseSound();
    EXPECT_FALSE(session::Session().musicPlaying);
    EXPECT_TRUE(snapshots.empty());
}

// --- Whole runs ------------------------------------------------------------

std::vector<std::string> SoundCalls(const std::vector<TraceEvent>& trace) {
    std::vector<std::string> calls;
    for (const auto& e : trace) {
        if (e.kind != "sound") continue;
        std::string call;
        // The arguments are joined by single blanks, so the arguments cmdline, 2 and 0 become
        // "cmdline 2 0".
        for (const auto& a : e.args) call += (call.empty() ? "" : " ") + a;
        calls.push_back(call);
    }
    return calls;
}

// The events from the key that answered on.
std::vector<TraceEvent> AfterAnswer(const std::vector<TraceEvent>& trace) {
    // The first key of the trace is taken as the answer, so these helpers suit only runs whose key
    // list starts with it.
    auto key = std::find_if(trace.begin(), trace.end(), [](const TraceEvent& e) { return e.kind == "key"; });
    return {key, trace.end()};
}

// The waits of the question after its answer, up to the glyph set-up.
std::vector<int> QuestionWaitsAfterAnswer(const std::vector<TraceEvent>& trace) {
    const auto after = AfterAnswer(trace);
    auto glyphs =
        std::find_if(after.begin(), after.end(), [](const TraceEvent& e) { return e.kind == "glyphs"; });
    // The glyph event ends the range, which keeps the waits of the menu out of the result.
    return Waits({after.begin(), glyphs});
}

// The two fades at speed 0 take no time, but their waits are still in the trace and must be
// counted.
const std::vector<int> CLOSING_WAITS = Join({Repeat(5, 64), Repeat(0, 64), Repeat(0, 64)});
const std::vector<int> ANIMATION_WAITS = {100, 500, 800, 200, 500, 100};

// The program is run in this folder so that it finds the small module; the caller removes the
// folder.
std::string DirWithModule(const std::string& name, const std::string& module) {
    const std::string dir = MakeTempDir(name);
    WriteFile(dir + "/GLIMMOX1.S3M", module);
    return dir;
}

TEST(MusicQuestionRun, WaitsForTheAnswerWithTheQuestionShown) {
    // Neither key is an answer, so the run ends at the question with only its opening fade-out and
    // fade-in behind it.
    const RunResult r = RunGlimmox({"--keys=x,F1"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.dump.end, "keys");
    EXPECT_EQ(r.dump.Chars(22, 6, 15), "\"tunez?\" (y/n) ");
    EXPECT_EQ(r.dump.Chars(22, 7, 1), "/");
    EXPECT_EQ(Waits(r.trace), Join({Repeat(5, 64), Repeat(1, 64)}));
    EXPECT_TRUE(SoundCalls(r.trace).empty());
}

TEST(MusicQuestionRun, NoNeverCallsTheKitNorReadsItsOptions) {
    // The arguments and the MIDAS variable are there for the sound kit. With "n" they must not
    // matter: no kit call, no message about them on the screen, and a normal end.
    const RunResult r = RunGlimmox({"--keys=n,Esc", "/NS", "not-an-option", "-s9"}, "", {"MIDAS=-q"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.dump.end, "exit");
    EXPECT_TRUE(SoundCalls(r.trace).empty());
    EXPECT_EQ(QuestionWaitsAfterAnswer(r.trace), CLOSING_WAITS);
    for (const auto& row : r.dump.text) EXPECT_EQ(row.find("MIDAS"), std::string::npos) << row;
}

// With the built module, found beside the program.
TEST(MusicQuestionRun, YesStartsTheKitAnimatesAndPlaysTheModule) {
    const RunResult r = RunGlimmox({"--keys=y,Esc", "/NS"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.dump.exitCode, 0);
    EXPECT_EQ(SoundCalls(r.trace), (std::vector<std::string>{"reset", "env", "cmdline 2 0", "start 5",
                                                             "load GLIMMOX1.S3M", "stop", "shutdown"}));
    std::vector<int> cycles;
    // Twelve rounds of two 100 ms waits, 2400 ms in all, come between the six animation waits and
    // the closing fades.
    for (int cycle = 0; cycle < 12; ++cycle) cycles.insert(cycles.end(), {100, 100});
    EXPECT_EQ(QuestionWaitsAfterAnswer(r.trace), Join({ANIMATION_WAITS, cycles, CLOSING_WAITS}));

    // The kit starts before the first wait; the module after the sixth.
    const auto after = AfterAnswer(r.trace);
    int waits = 0;
    // With no load event this stays negative, and the check of the time below fails.
    long long loadMs = -1;
    for (const auto& e : after) {
        // Waits are counted as the events pass, so at each sound call the counter says how many
        // came before it.
        if (e.kind == "wait") ++waits;
        if (e.kind == "sound" && e.args[0] == "start") {
            EXPECT_EQ(waits, 0);
        }
        if (e.kind == "sound" && e.args[0] == "load") {
            EXPECT_EQ(waits, 6);
            loadMs = e.ms;
        }
    }
    // The six animation waits add up to 100 + 500 + 800 + 200 + 500 + 100 = 2200 ms, and nothing
    // else may take time before the load.
    EXPECT_EQ(loadMs - after.front().ms, 2200);
}

TEST(MusicQuestionRun, ShiftF6AndCapitalYAnswerYes) {
    const std::string dir = DirWithModule("shiftf6", TinyS3m());
    // Shift+F6 answers through its scan code, 0x59, which is the code of "Y". No key leaves the
    // menu, so the run ends with the music on and "load" is the last call.
    for (const char* keys : {"--keys=Shift+F6", "--keys=Y"}) {
        const RunResult r = RunGlimmox({keys}, dir);
        const auto calls = SoundCalls(r.trace);
        // front() and back() need at least one call.
        ASSERT_FALSE(calls.empty()) << keys;
        EXPECT_EQ(calls.front(), "reset") << keys;
        EXPECT_EQ(calls.back(), "load GLIMMOX1.S3M") << keys;
    }
    std::filesystem::remove_all(dir);
}

TEST(MusicQuestionRun, TurningMusicOffTwiceStopsOnceAndTheEndOnlyShutsDown) {
    const std::string dir = DirWithModule("off", TinyS3m());
    // Four Downs and Enter open the configure menu, the next Enter turns the music off, the one
    // after finds it already off, and two Escs leave. So there is one "stop", and the exit adds
    // only "shutdown".
    const RunResult r = RunGlimmox({"--keys=y,Down*4,Enter,Enter,Enter,Esc,Esc", "/NS"}, dir);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.dump.end, "exit");
    EXPECT_EQ(SoundCalls(r.trace), (std::vector<std::string>{"reset", "env", "cmdline 2 0", "start 5",
                                                             "load GLIMMOX1.S3M", "stop", "shutdown"}));
    // The stop came from the menu, long before the end.
    auto stop = std::find_if(r.trace.begin(), r.trace.end(),
                             [](const TraceEvent& e) { return e.kind == "sound" && e.args[0] == "stop"; });
    ASSERT_NE(stop, r.trace.end());
    // Three keys follow the stop: the second Enter and both Escs. A stop made by the exit would
    // have none after it.
    EXPECT_GT(std::count_if(stop, r.trace.end(), [](const TraceEvent& e) { return e.kind == "key"; }), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
