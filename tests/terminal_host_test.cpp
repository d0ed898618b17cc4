// The terminal as the host's own surface, under tmux: the alternate screen,
// a picture centred in a large terminal or cut to 24 rows in a short one,
// the wheel, the F1 help drawn over the frame, and a stop and continue.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/alsa_sink.h"
#include "support/tmux_fixture.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// The background SGR parameters in force at a 0-based cell of a capture
// with escapes ("" for the terminal's own); capture-pane carries colours
// over from line to line.
std::string BackgroundAt(const std::string& capture, int row, int column) {
    std::string background;
    int r = 0, c = 0;
    for (std::size_t i = 0; i < capture.size();) {
        if (capture[i] == '\x1B') {
            const std::size_t end = capture.find('m', i);
            std::vector<std::string> p;
            std::istringstream in(capture.substr(i + 2, end - i - 2));
            for (std::string part; std::getline(in, part, ';');) p.push_back(part);
            for (std::size_t k = 0; k < p.size(); ++k) {
                if (p[k] == "0" || p[k] == "49") background.clear();
                if ((p[k] == "48" || p[k] == "38") && k + 1 < p.size()) {
                    const std::size_t length = p[k + 1] == "2" ? 4 : 2;
                    if (p[k] == "48") {
                        background = p[k + 1];
                        for (std::size_t j = 2; j <= length && k + j < p.size(); ++j)
                            background += ";" + p[k + j];
                    }
                    k += length;
                }
            }
            i = end + 1;
            continue;
        }
        if (r == row && c == column) return background;
        if (capture[i] == '\n') {
            ++r, c = 0;
        } else if ((static_cast<unsigned char>(capture[i]) & 0xC0) != 0x80) {
            ++c;
        }
        ++i;
    }
    return "end";
}

class TerminalHost : public TmuxTest {
  protected:
    // The sound library of a machine without a sound device, whatever this
    // machine has.
    std::string Command(const std::string& arguments) {
        return "COLORTERM=truecolor " + NoSoundCardEnvironment(dir) + " " + ProgramPath() +
               " --display=terminal --dump=d.json " + arguments;
    }
    // The program alone in a pane of this size; the status is kept.
    void Start(const std::string& arguments, int width, int height, const std::string& redirect = "") {
        const std::string script = "cd " + ShellQuoted(dir) + "; sh -c 'echo $$ > pid; exec env " +
                                   Command(arguments) + "' " + redirect + "; echo $? > status; sleep 600";
        tmux = StartTmux("sh -c " + ShellQuoted(script), width, height);
        started = true;
    }
    // An interactive shell with job control in the pane.
    void StartShell() {
        tmux = StartTmux("sh -c " + ShellQuoted("cd " + ShellQuoted(dir) + "; PS1='$ ' exec sh -i"), 100, 30);
        started = true;
        ASSERT_TRUE(WaitFor("$"));
    }
    bool WaitForGone(const std::string& text, std::chrono::milliseconds limit = 10s) {
        return WaitUntil([&] { return CapturePane(tmux).find(text) == std::string::npos; }, limit);
    }
    bool WaitForFormat(const std::string& format, const std::string& value) {
        return WaitUntil([&] { return PaneFormat(tmux, format) == value; }, 10s);
    }
};

TEST_F(TerminalHost, AShortTerminalShowsRowsOneToTwentyFourWithAHintAndTheAlternateScreen) {
    Start("/NS", 80, 24);
    EXPECT_TRUE(WaitFor("make the terminal 25 rows high")) << CapturePane(tmux);
    EXPECT_EQ(PaneFormat(tmux, "#{alternate_on}"), "1");
    ToMainMenu();
    EXPECT_TRUE(WaitForGone("make the terminal 25 rows high")) << "the hint stays about two seconds";
    const std::vector<std::string> pane = Lines(CapturePane(tmux));
    SendKeys(tmux, "Escape");
    ASSERT_EQ(ExitStatus(), 0);
    EXPECT_EQ(PaneFormat(tmux, "#{alternate_on}"), "0");
    // Rows 1 to 24 of the menu were shown in their places.
    ASSERT_GE(pane.size(), 24u);
    EXPECT_NE(pane[11].find("m a i n   m e n u"), std::string::npos) << pane[11];
    EXPECT_NE(pane[22].find("issue #1"), std::string::npos) << pane[22];
}

TEST_F(TerminalHost, ALargeTerminalCentresThePictureInAMarginOfDacZerosColour) {
    Start("/NS", 120, 40);
    ToMainMenu();
    const std::string capture = CapturePane(tmux, true);
    const std::vector<std::string> pane = Lines(CapturePane(tmux));
    ASSERT_GE(pane.size(), 32u);
    // 20 columns and 7 rows of margin on each side; the menu's title on
    // its row 12.
    EXPECT_NE(pane[18].find("m a i n   m e n u"), std::string::npos) << CapturePane(tmux);
    for (int row : {7, 18, 29}) EXPECT_EQ(pane[row].substr(0, 20), std::string(20, ' ')) << "row " << row;
    for (int row : {0, 6, 32, 39}) EXPECT_EQ(pane[row], std::string()) << "row " << row;
    // The margin is painted in DAC 0's colour (black), not left to the
    // terminal's own background.
    EXPECT_EQ(BackgroundAt(capture, 18, 3), "2;0;0;0");
    EXPECT_EQ(BackgroundAt(capture, 7, 0), "2;0;0;0");
    SendKeys(tmux, "Escape");
    EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(TerminalHost, TheWheelScrollsTheReader) {
    Start("/NS", 100, 30);
    ToMainMenu();
    SendKeys(tmux, "Down Enter");
    ASSERT_TRUE(WaitFor("a r t i c l e s")) << CapturePane(tmux);
    SendKeys(tmux, "Enter");
    std::string top;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string now = CapturePane(tmux);
            const bool still = now == top && now.find("a r t i c l e s") == std::string::npos;
            top = now;
            return still;
        },
        10s, 300ms));
    // One notch down (SGR: button 65 pressed at column 10, row 10), then up.
    SendKeys(tmux, "-H 1b 5b 3c 36 35 3b 31 30 3b 31 30 4d");
    ASSERT_TRUE(WaitUntil([&] { return CapturePane(tmux) != top; }, 5s)) << "a notch down scrolls";
    EXPECT_EQ(CapturePane(tmux).find("65;10"), std::string::npos) << "no report shows as text";
    SendKeys(tmux, "-H 1b 5b 3c 36 34 3b 31 30 3b 31 30 4d");
    EXPECT_TRUE(WaitUntil([&] { return CapturePane(tmux) == top; }, 5s)) << "a notch up scrolls back";
    SendKeys(tmux, "C-c");
    EXPECT_EQ(ExitStatus(), 255);
}

TEST_F(TerminalHost, F1ShowsTheHelpOverTheFrameAndTheNextKeyClosesItUnseenByTheMagazine) {
    Start("/NS", 100, 30);
    ToMainMenu();
    SendKeys(tmux, "F1");
    ASSERT_TRUE(WaitFor("glimmox keys")) << CapturePane(tmux);
    EXPECT_TRUE(WaitFor("music on/off"));
    SendKeys(tmux, "Down");  // closes the help; the menu does not move
    ASSERT_TRUE(WaitForGone("glimmox keys")) << CapturePane(tmux);
    EXPECT_EQ(ForegroundOf(CapturePane(tmux, true), "introduction"), "2;255;255;255");
    SendKeys(tmux, "F1");
    ASSERT_TRUE(WaitFor("glimmox keys"));
    SendKeys(tmux, "C-c");  // a break still breaks, and the help was never in the adapter
    EXPECT_EQ(ExitStatus(), 255);
    const Dump dump = ParseDump(ReadFile(dir + "/d.json"));
    for (const std::string& row : dump.text) EXPECT_EQ(row.find("glimmox keys"), std::string::npos) << row;
    EXPECT_EQ(CapturePane(tmux).find("glimmox keys"), std::string::npos) << "nor on the screen left behind";
}

// After "n" nothing can play: F9 says so for a moment and mutes nothing.
TEST_F(TerminalHost, F9AfterNoMusicSaysThereIsNoneThisRun) {
    Start("/NS", 100, 30);
    ToMainMenu();
    SendKeys(tmux, "F9");
    ASSERT_TRUE(WaitFor("no music this run")) << CapturePane(tmux);
    EXPECT_EQ(CapturePane(tmux).find("music on"), std::string::npos);
    EXPECT_TRUE(WaitForGone("no music this run")) << "a notice goes by itself";
    EXPECT_EQ(PaneFormat(tmux, "#{pane_title}").find("music off"), std::string::npos) << "nothing was muted";
    SendKeys(tmux, "Escape");
    EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(TerminalHost, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
    StartShell();
    SendKeys(tmux, ShellQuoted("stty -g > before; " + Command("/NS")) + " Enter");
    ToMainMenu();
    SendKeys(tmux, "C-z");
    ASSERT_TRUE(WaitFor("Stopped")) << CapturePane(tmux);
    EXPECT_EQ(PaneFormat(tmux, "#{alternate_on} #{mouse_any_flag}"), "0 0");
    SendKeys(tmux, ShellQuoted("stty -g > stopped") + " Enter");
    ASSERT_TRUE(WaitUntil([&] { return !ReadFile(dir + "/stopped").empty(); }, 5s));
    EXPECT_EQ(ReadFile(dir + "/stopped"), ReadFile(dir + "/before")) << "the shell's settings while stopped";
    SendKeys(tmux, "fg Enter");
    ASSERT_TRUE(WaitForFormat("#{alternate_on}", "1"));
    ASSERT_TRUE(WaitFor("m a i n   m e n u")) << "the frame drawn anew";
    SendKeys(tmux, "Down");
    EXPECT_TRUE(
        WaitUntil([&] { return ForegroundOf(CapturePane(tmux, true), "articles") == "2;255;255;255"; }, 5s))
        << CapturePane(tmux);
    EXPECT_EQ(CapturePane(tmux).find("^["), std::string::npos) << "no key echoed";
    SendKeys(tmux, "Escape");
    ASSERT_TRUE(WaitForFormat("#{alternate_on}", "0"));
    SendKeys(tmux, ShellQuoted("echo status $?; stty -g > after") + " Enter");
    EXPECT_TRUE(WaitFor("status 0")) << CapturePane(tmux);
    ASSERT_TRUE(WaitUntil([&] { return !ReadFile(dir + "/after").empty(); }, 5s));
    EXPECT_EQ(ReadFile(dir + "/after"), ReadFile(dir + "/before"));
}

// Signals from elsewhere: a stop gives the terminal back to the shell, a
// continue in the background leaves it there, fg takes it again, and
// SIGTERM still ends the run.
TEST_F(TerminalHost, StopAndContinueBySignalsThenSigtermStillEnds) {
    StartShell();
    SendKeys(tmux, ShellQuoted("sh -c 'echo $$ > pid; exec env " + Command("/NS") + "'") + " Enter");
    ToMainMenu();
    Shell("kill -TSTP " + Pid());
    ASSERT_TRUE(WaitForFormat("#{alternate_on} #{mouse_any_flag}", "0 0")) << CapturePane(tmux);
    ASSERT_TRUE(WaitFor("Stopped")) << CapturePane(tmux);
    Shell("kill -CONT " + Pid());
    SendKeys(tmux, ShellQuoted("echo 'shell' 'has it'") + " Enter");
    ASSERT_TRUE(WaitFor("shell has it")) << CapturePane(tmux);
    EXPECT_EQ(PaneFormat(tmux, "#{alternate_on}"), "0")
        << "a job in the background leaves the terminal alone";
    SendKeys(tmux, "fg Enter");
    ASSERT_TRUE(WaitForFormat("#{alternate_on}", "1"));
    ASSERT_TRUE(WaitFor("m a i n   m e n u"));
    SendKeys(tmux, "Down");
    EXPECT_TRUE(
        WaitUntil([&] { return ForegroundOf(CapturePane(tmux, true), "articles") == "2;255;255;255"; }, 5s));
    Shell("kill -TERM " + Pid());
    ASSERT_TRUE(WaitForFormat("#{alternate_on} #{mouse_any_flag} #{wrap_flag}", "0 0 1"));
    SendKeys(tmux, ShellQuoted("echo status $?") + " Enter");
    EXPECT_TRUE(WaitFor("status 143")) << CapturePane(tmux);
}

// Music asked for where no sound device opens: the sound library's own
// complaints reach neither the picture nor stderr, and one plain line after
// the run says what happened.
TEST_F(TerminalHost, NoSoundDeviceLeavesNoLibraryNoiseAndOneLineAfterTheRun) {
    Start("", 100, 30, "2> err");
    ASSERT_TRUE(WaitFor("(y/n)")) << CapturePane(tmux);
    SendKeys(tmux, "y");
    ASSERT_TRUE(WaitFor("m a i n   m e n u", 20s)) << CapturePane(tmux);
    EXPECT_EQ(CapturePane(tmux).find("ALSA"), std::string::npos) << CapturePane(tmux);
    SendKeys(tmux, "Escape");
    EXPECT_EQ(ExitStatus(60s), 0);
    EXPECT_EQ(CapturePane(tmux).find("ALSA"), std::string::npos) << CapturePane(tmux);
    const std::string err = ReadFile(dir + "/err");
    EXPECT_EQ(err.find("ALSA"), std::string::npos) << err;
    EXPECT_EQ(Lines(err).size(), 1u) << err;
    EXPECT_NE(err.find("no sound device could be opened"), std::string::npos) << err;
}

// A Wayland session without Xwayland: the window cannot open, the terminal
// shows the magazine, and one line after the run says why; asked for the
// window, the error says the same.
TEST_F(TerminalHost, AWaylandSessionWithoutXSaysWhyTheWindowDidNotOpen) {
    const std::string wayland =
        "env -u DISPLAY WAYLAND_DISPLAY=wayland-test " + NoSoundCardEnvironment(dir) + " ";
    const std::string script = "cd " + ShellQuoted(dir) + "; " + wayland + ProgramPath() +
                               " /NS 2> err; echo $? > status; sleep 600";
    tmux = StartTmux("sh -c " + ShellQuoted(script), 100, 30);
    started = true;
    ASSERT_TRUE(WaitFor("(y/n)")) << CapturePane(tmux);
    SendKeys(tmux, "n");
    ASSERT_TRUE(WaitFor("m a i n   m e n u")) << CapturePane(tmux);
    SendKeys(tmux, "Escape");
    EXPECT_EQ(ExitStatus(), 0);
    EXPECT_EQ(
        ReadFile(dir + "/err"),
        "glimmox: shown in the terminal: the window needs X or Xwayland, and this Wayland session has no X "
        "display (DISPLAY is not set)\n");
    int status = 0;
    const std::string window = Shell(wayland + ProgramPath() + " --display=window /NS 2>&1", &status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(window.find("the window needs X or Xwayland"), std::string::npos) << window;
}

}  // namespace
