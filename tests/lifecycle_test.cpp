// The whole program, headless: start-up order, intro, exit sequence and the
// credits ticker, breaks, and the host options.
#include "shell/lifecycle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>

#include "display/console.h"
#include "shell/credits.h"
#include "support/machine_fixture.h"
#include "support/run_glimmox.h"

using namespace testing_support;

namespace {

// The waits from the glyph set-up on: everything after the music question.
std::vector<int> WaitsAfterGlyphs(const std::vector<TraceEvent>& trace) {
    // Drops what was traced before the first glyphs event. Without such an event the range is
    // empty, and so is the result.
    auto at =
        std::find_if(trace.begin(), trace.end(), [](const TraceEvent& e) { return e.kind == "glyphs"; });
    return Waits(std::vector<TraceEvent>(at, trace.end()));
}

TEST(Lifecycle, EscRunsIntroExitSequenceAndTicker) {
    const RunResult r = RunGlimmox({"--keys=n,Esc"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.dump.end, "exit");
    EXPECT_EQ(r.dump.exitCode, 0);
    // Repeat takes the value first, then the count: the intro is 64 waits of 1 ms, one of 400,
    // then 64 of 10 twice, 1744 ms in all.
    const auto intro = Join({Repeat(1, 64), {400}, Repeat(10, 64), Repeat(10, 64)});
    const auto exitScreen = Join({Repeat(1, 64), Repeat(0, 64), Repeat(0, 64), Repeat(5, 64)});
    // The ticker waits 65 ms a step: 80 steps bring the text in across the row and 209 scroll it
    // on, one fewer than its 210 characters.
    EXPECT_EQ(WaitsAfterGlyphs(r.trace), Join({intro, exitScreen, Repeat(65, 80 + 209)}));
    // The ticker leaves row 18 blank; the cursor ends below the picture.
    EXPECT_EQ(r.dump.text[17], std::string(80, ' '));
    EXPECT_EQ(r.dump.cursorColumn, 1);
    EXPECT_EQ(r.dump.cursorRow, 20);
    EXPECT_EQ(r.dump.cellWidth, 9);
    EXPECT_EQ(r.dump.attribute & 0x0F, 7);
}

TEST(Lifecycle, StartUpSetsGlyphsAndEightDotCellsBeforeTheIntro) {
    const RunResult r = RunGlimmox({"--keys=n,Esc"});
    std::vector<std::string> order;
    // Waits and other events are left out, so that only the order of these three kinds is fixed,
    // each with its first two arguments at most.
    for (const auto& e : r.trace)
        if (e.kind == "glyphs" || e.kind == "cells" || e.kind == "reset")
            order.push_back(e.kind + (e.args.empty()
                                          ? ""
                                          : " " + e.args[0] + (e.args.size() > 1 ? " " + e.args[1] : "")));
    EXPECT_EQ(order, (std::vector<std::string>{"glyphs 180 5", "cells 8", "reset", "cells 9"}));
}

TEST(Lifecycle, OnlyExactNoTickerParametersSkipTheTicker) {
    for (const char* skip : {"/NS", "/ns", "/Ns"}) {
        const RunResult r = RunGlimmox({"--keys=n,Esc", skip});
        const auto waits = Waits(r.trace);
        EXPECT_EQ(std::count(waits.begin(), waits.end(), 65), 0) << skip;
        EXPECT_EQ(r.dump.text[17], std::string(80, ' '));
        EXPECT_EQ(r.exitStatus, 0);
    }
    // /nS is refused although /Ns is accepted, so the parameter can't be matched by simply
    // ignoring case. Steps of 65 ms are the ticker's, and 80 + 209 = 289 of them mean that it ran
    // in full.
    for (const char* run : {"/nS", "-NS", "/NSX", "NS", "x"}) {
        const auto waits = Waits(RunGlimmox({"--keys=n,Esc", run}).trace);
        EXPECT_EQ(std::count(waits.begin(), waits.end(), 65), 289) << run;
    }
}

TEST(Lifecycle, HostOptionsAreRemovedBeforeTheMagazineSeesItsParameters) {
    const RunResult r = RunGlimmox({"/NS", "--clock=virtual", "--keys=n,Esc"});
    const auto waits = Waits(r.trace);
    EXPECT_EQ(std::count(waits.begin(), waits.end(), 65), 0);
}

TEST(Lifecycle, KeysUsedUpEndTheRunWhereTheUserWouldLook) {
    const RunResult r = RunGlimmox({"--keys=n"});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.dump.end, "keys");
    // The run ended for want of keys and not by the program's own exit, so the dump has no exit
    // code although the process returns 0.
    EXPECT_FALSE(r.dump.exitCode.has_value());
    EXPECT_EQ(r.dump.Chars(60, 15, 12), "introduction");
    // The low four bits are the foreground. Colour 2, which the menu's palette sets to full white,
    // marks the chosen entry.
    EXPECT_EQ(r.dump.Attr(60, 15) & 0x0F, 2);
    EXPECT_EQ(r.dump.cellWidth, 8);
    EXPECT_EQ(r.dump.Dac(1), (std::vector<uint8_t>{42, 42, 42}));
    EXPECT_EQ(r.dump.Dac(2), (std::vector<uint8_t>{63, 63, 63}));
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back().kind, "end");
    EXPECT_EQ(r.trace.back().args, (std::vector<std::string>{"keys"}));
}

TEST(Lifecycle, BreakRequestWritesCaretCAndEndsWith255) {
    const RunResult r = RunGlimmox({"--keys=n,Ctrl+C"});
    EXPECT_EQ(r.exitStatus, 255);
    EXPECT_EQ(r.dump.exitCode, 255);
    // text counts rows from 0, so this is row 16, one below the entry at row 15.
    EXPECT_EQ(r.dump.text[15].substr(0, 2), "^C");  // at the cursor, below the menu's first entry
    EXPECT_EQ(r.dump.cursorRow, 17);
    // A break skips the exit sequence, and with it the reset that a run ended by Esc traces.
    EXPECT_EQ(
        std::count_if(r.trace.begin(), r.trace.end(), [](const TraceEvent& e) { return e.kind == "reset"; }),
        0);
    EXPECT_EQ(RunGlimmox({"--keys=n,Ctrl+Break"}).exitStatus, 255);
}

TEST(Lifecycle, BadHostOptionsStopBeforeAnythingIsDrawn) {
    // The dump path that can't be written is among these, so it has to be found out at start-up
    // and not when the dump is due.
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--display=tv"},
                                               {"--keys=Up,Sideways"},
                                               {"--clock=fast"},
                                               {"--dump=/nonexistent/dir/d.json"}}) {
        const RunResult r = RunGlimmox(args);
        EXPECT_EQ(r.exitStatus, 2) << args[0];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.dump.cells.empty()) << args[0];
    }
    const RunResult keys = RunGlimmox({"--keys=Up,Sideways"});
    EXPECT_NE(keys.err.find("Sideways"), std::string::npos);
}

TEST(Lifecycle, ReportsIntoADeviceNeverReplaceIt) {
    // Writing whole files means a rename into place: never over a device.
    for (const char* option :
         {"--dump=/dev/null", "--trace=/dev/null", "--screenshot=/dev/null", "--audio=/dev/null"}) {
        const std::string command =
            ProgramPath() + " --display=headless --keys=n,Esc /NS " + option + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << option;
        // A rename over the device would leave a regular file under its name, which S_ISCHR tells
        // apart. Checking after each option lets the message name the one that did it.
        struct stat info {};
        ASSERT_EQ(stat("/dev/null", &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << option << " replaced /dev/null";
    }
}

TEST(Lifecycle, WithNowhereToShowItSaysHowToRunHeadless) {
    const std::string dir = MakeTempDir("nowhere");
    // Takes away both display variables and ties input and output to files, so that neither a
    // window nor a terminal is there to show the magazine.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + ProgramPath() + " </dev/null >" + dir +
                                "/out.txt 2>" + dir + "/err.txt";
    // system returns a wait status, from which WEXITSTATUS takes the exit code.
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string err = ReadFile(dir + "/err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("--display=headless"), std::string::npos) << err;
    EXPECT_EQ(ReadFile(dir + "/out.txt"), "");
}

TEST(Lifecycle, HelpAndVersion) {
    const RunResult help = RunGlimmox({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("--keys"), std::string::npos);
    EXPECT_NE(help.out.find("/NS"), std::string::npos);
    const RunResult version = RunGlimmox({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_NE(version.out.find("glimmox"), std::string::npos);
}

TEST(Credits, TextIsTwoHundredTenCharactersEndingInABlank) {
    const std::string text = shell::BuildCreditsText();
    EXPECT_EQ(text.size(), 210u);
    EXPECT_EQ(text.rfind("glimmox issue #1", 0), 0u);
    // The ticker leaves its last character behind in the row, so the text must end in a blank for
    // row 18 to end up empty.
    EXPECT_EQ(text.back(), ' ');
}

class TickerTest : public MachineTest {};

TEST_F(TickerTest, EntersFromTheRightThenScrollsAndEmptiesTheRow) {
    display::SetForeground(7);
    shell::RunCreditsTicker("abc ");
    // Entry: the text stands at columns 77-80 after step 80... then scrolls
    // left; no blank is written behind a shortened window.
    std::string row;
    for (int c = 1; c <= 80; ++c) row += static_cast<char>(CharAt(c, 18));
    EXPECT_EQ(row, std::string(80, ' '));
}

TEST_F(TickerTest, LeavesTheLastCharacterBehindAShortenedWindow) {
    // After the entry the text stands at columns 1 to 4, and each of three steps writes one
    // character fewer without clearing the column behind: abcd, bcdd, cddd, dddd. With a blank in
    // last place, as in the test above, the same steps empty the row.
    shell::RunCreditsTicker("abcd");
    EXPECT_EQ(CharAt(1, 18), 'd');
    EXPECT_EQ(CharAt(2, 18), 'd');  // from the step before
    EXPECT_EQ(CharAt(3, 18), 'd');
    EXPECT_EQ(CharAt(4, 18), 'd');
}

TEST_F(TickerTest, OneCharacterRunsOnlyTheEntry) {
    const auto before = pc::ClockMs(pc::TheMachine().clock);
    shell::RunCreditsTicker("x");
    // That is 5200 ms: scroll steps number one fewer than the characters, so a single character
    // has none.
    EXPECT_EQ(pc::ClockMs(pc::TheMachine().clock) - before, 80 * 65);
    EXPECT_EQ(CharAt(1, 18), 'x');
}

}  // namespace
