// The real program in a real terminal: tmux runs it, send-keys types,
// capture-pane reads the text and its colours; the terminal's state is
// checked after every way out.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

#include "pc/term_colour.h"
#include "support/alsa_sink.h"
#include "support/tmux_fixture.h"
#include "support/wav_file.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class TerminalPresenter : public TmuxTest {
  protected:
    // Runs the program in the pane with the terminal settings recorded
    // before and after; the shell stays so the pane can still be read.
    void Start(const std::string& arguments, const std::string& environment = "COLORTERM=truecolor",
               const std::string& setup = "") {
        const std::string script = "cd " + ShellQuoted(dir) + "; ulimit -c 0; stty -g > before; " + setup +
                                   " sh -c 'echo $$ > pid; exec env " + environment + " " + ProgramPath() +
                                   " --display=terminal --dump=d.json " + arguments +
                                   "'; echo $? > status; " + "stty -g > after; sleep 600";
        tmux = StartTmux("sh -c " + ShellQuoted(script), 100, 30);
        started = true;
    }
    void ExpectTerminalRestored() {
        EXPECT_TRUE(WaitUntil([&] { return !ReadFile(dir + "/after").empty(); }, 5s));
        EXPECT_EQ(ReadFile(dir + "/after"), ReadFile(dir + "/before")) << "terminal settings";
        EXPECT_EQ(PaneFormat(tmux, "#{wrap_flag} #{cursor_flag}"), "1 1") << "autowrap and cursor";
        EXPECT_EQ(PaneFormat(tmux, "#{alternate_on} #{mouse_standard_flag} #{mouse_sgr_flag}"), "0 0 0")
            << "the normal screen, no mouse reports";
    }
};

TEST_F(TerminalPresenter, MenuInTheDacsColoursFollowsTheKeysAndTheLastScreenStays) {
    Start("/NS");
    ToMainMenu();
    const std::string menu = CapturePane(tmux, true);
    EXPECT_EQ(ForegroundOf(menu, "articles"), "2;170;170;170");  // grey 42 of 63
    SendKeys(tmux, "Down");
    EXPECT_TRUE(
        WaitUntil([&] { return ForegroundOf(CapturePane(tmux, true), "articles") == "2;255;255;255"; }, 5s))
        << CapturePane(tmux, true);
    EXPECT_EQ(ForegroundOf(CapturePane(tmux, true), "introduction"), "2;170;170;170");
    EXPECT_EQ(PaneFormat(tmux, "#{wrap_flag} #{cursor_flag}"), "0 1") << "autowrap off while drawing";
    SendKeys(tmux, "Escape");
    EXPECT_EQ(ExitStatus(), 0);
    ExpectTerminalRestored();
    // The closing screen stays as the adapter left it, the shell's cursor
    // on the line below.
    const Dump dump = ParseDump(ReadFile(dir + "/d.json"));
    const std::vector<std::string> pane = Lines(CapturePane(tmux));
    int rows = 0;
    for (int r = 0; r < 25; ++r)
        if (!TrimRight(dump.text[r]).empty()) rows = r + 1;
    rows = std::max(rows, dump.cursorRow - 1);
    ASSERT_GE(pane.size(), static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) EXPECT_EQ(TrimRight(pane[r]), TrimRight(dump.text[r])) << "row " << r + 1;
    EXPECT_EQ(PaneFormat(tmux, "#{cursor_x},#{cursor_y}"), "0," + std::to_string(rows));
}

TEST_F(TerminalPresenter, TooSmallShowsANoticeAndAResizeRedraws) {
    Start("/NS");
    ASSERT_TRUE(WaitFor("(y/n)"));
    ResizeWindow(tmux, 70, 20);
    EXPECT_TRUE(WaitFor("needs 80 x 25")) << CapturePane(tmux);
    EXPECT_EQ(CapturePane(tmux).find("(y/n)"), std::string::npos);
    ResizeWindow(tmux, 90, 28);
    EXPECT_TRUE(WaitFor("(y/n)")) << CapturePane(tmux);
    EXPECT_EQ(CapturePane(tmux).find("needs 80 x 25"), std::string::npos);
    SendKeys(tmux, "n");
    EXPECT_TRUE(WaitFor("m a i n   m e n u"));
    ResizeWindow(tmux, 80, 25);  // exactly large enough
    SendKeys(tmux, "Down");
    EXPECT_TRUE(
        WaitUntil([&] { return ForegroundOf(CapturePane(tmux, true), "articles") == "2;255;255;255"; }, 5s));
    SendKeys(tmux, "Escape");
    EXPECT_EQ(ExitStatus(), 0);
    ExpectTerminalRestored();
}

TEST_F(TerminalPresenter, TwoHundredFiftySixColoursOnRequest) {
    Start("--colors=256 /NS", "COLORTERM=truecolor");
    ToMainMenu("5;231");
    EXPECT_EQ(ForegroundOf(CapturePane(tmux, true), "articles"), "5;248");  // grey 170
    SendKeys(tmux, "Escape");
    EXPECT_EQ(ExitStatus(), 0);
}

// tmux answers the sentinel and nothing else, so its palette is not known:
// the plain entries take the dark grey, which reads against white in the
// VGA's colours and in xterm's (whose 7 is E5E5E5) alike; the Linux
// console's palette is the VGA's, where grey 42 is 7.
TEST_F(TerminalPresenter, SixteenColoursWhenTheTerminalSaysNoMore) {
    for (const auto& [term, plain] : {std::pair{"xterm", "90"}, std::pair{"linux", "37"}}) {
        if (started) StopTmux(tmux);
        Start("--trace=t.txt /NS", std::string("TERM=") + term + " COLORTERM=");
        ToMainMenu("97");
        EXPECT_EQ(ForegroundOf(CapturePane(tmux, true), "articles"), plain) << term;
        const std::size_t code = std::stoul(plain) - (plain[0] == '9' ? 90 - 8 : 30);
        for (const pc::AnsiPalette& palette : {pc::VGA_ANSI_PALETTE, pc::XTERM_ANSI_PALETTE}) {
            if (std::string(term) == "linux" && palette != pc::VGA_ANSI_PALETTE)
                continue;  // the console's own
            EXPECT_GE(pc::ContrastRatio(palette[15], palette[code]), pc::LEGIBLE_CONTRAST) << term;
        }
        SendKeys(tmux, "Escape");
        EXPECT_EQ(ExitStatus(), 0);
        EXPECT_NE(ReadFile(dir + "/t.txt").find("terminal answers: attributes yes"), std::string::npos)
            << "the wait ends with tmux's DA1";
        std::filesystem::remove(dir + "/status");
    }
}

struct WayOut {
    const char* name;
    const char* action;  // tmux keys, or "kill -SIG"
    int status;
    const char* onScreen;
    const char* arguments = "/NS";
    const char* setup = "";  // shell commands before the program starts
    bool inTheMenu = true;   // the action comes in the main menu, else at the music question
};

void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

class TerminalWayOut : public TerminalPresenter, public ::testing::WithParamInterface<WayOut> {};

TEST_P(TerminalWayOut, RestoresTheTerminalAndKeepsTheScreen) {
    const WayOut& way = GetParam();
    Start(way.arguments, "COLORTERM=truecolor", way.setup);
    if (way.inTheMenu)
        ToMainMenu();
    else  // or the program is gone already
        ASSERT_TRUE(WaitUntil(
            [&] {
                return CapturePane(tmux).find("(y/n)") != std::string::npos ||
                       !ReadFile(dir + "/status").empty();
            },
            10s))
            << CapturePane(tmux);
    const std::string action = way.action;
    if (action.rfind("kill", 0) == 0)
        Shell(action + " " + Pid());
    else
        SendKeys(tmux, action);
    EXPECT_EQ(ExitStatus(), way.status);
    ExpectTerminalRestored();
    const std::string pane = CapturePane(tmux);
    EXPECT_NE(pane.find(way.onScreen), std::string::npos) << pane;
}

INSTANTIATE_TEST_SUITE_P(, TerminalWayOut,
                         ::testing::Values(WayOut{"CtrlC", "C-c", 255, "^C"},
                                           WayOut{"SIGINT", "kill -INT", 130, "m a i n   m e n u"},
                                           WayOut{"SIGTERM", "kill -TERM", 143, "m a i n   m e n u"},
                                           WayOut{"SIGHUP", "kill -HUP", 129, "m a i n   m e n u"},
                                           WayOut{"SIGSEGV", "kill -SEGV", 139, "m a i n   m e n u"},
                                           WayOut{"SIGABRT", "kill -ABRT", 134, "m a i n   m e n u"},
                                           WayOut{"SIGQUIT", "kill -QUIT", 131, "m a i n   m e n u"},
                                           // The trace or the recording read by a program that quits:
                                           // the next write meets a broken pipe.
                                           WayOut{"SIGPIPEOfTheTrace", "n", 141, "", "--trace=tp /NS",
                                                  "mkfifo tp; head -c 100 tp > /dev/null &", false},
                                           WayOut{"SIGPIPEOfTheRecording", "y", 141, "", "--audio=ap /NS",
                                                  "mkfifo ap; head -c 100 ap > /dev/null &", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal ignored when the program started (nohup, a script's background
// job) stays ignored: the program goes on, and ends when it is left.
class TerminalIgnoredSignal : public TerminalPresenter, public ::testing::WithParamInterface<const char*> {};

TEST_P(TerminalIgnoredSignal, StaysIgnored) {
    const std::string signal = GetParam();
    Start("/NS", "COLORTERM=truecolor", "trap '' " + signal + ";");
    ToMainMenu();
    Shell("kill -" + signal + " " + Pid());
    SendKeys(tmux, "Down");  // taken after the signal came
    EXPECT_TRUE(
        WaitUntil([&] { return ForegroundOf(CapturePane(tmux, true), "articles") == "2;255;255;255"; }, 5s))
        << CapturePane(tmux, true);
    SendKeys(tmux, "Escape");
    EXPECT_EQ(ExitStatus(), 0);
    ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(, TerminalIgnoredSignal, ::testing::Values("HUP", "INT", "TERM", "PIPE", "QUIT"),
                         [](const auto& info) { return std::string(info.param); });

// Signals at any moment: during the music question's animation with the
// music playing, a glow in the menus, the closing picture's credits
// ticker. Each moment is a point the program shows on the screen and a
// short offset after it; each run ends with 128 + the signal and the
// terminal as it was.
struct SignalMoment {
    const char* name;
    int signal;
    const char* shown;  // text on the screen that marks the moment
    int afterMs;
};

void PrintTo(const SignalMoment& moment, std::ostream* out) {
    *out << moment.name;
}

class TerminalSignal : public TerminalPresenter, public ::testing::WithParamInterface<SignalMoment> {};

TEST_P(TerminalSignal, EndsConventionallyAtAnyMoment) {
    const SignalMoment& moment = GetParam();
    AlsaSink card(dir);  // a real audio thread, no sound card needed
    Start("--keys=y,Down,Enter,Esc,Esc", "COLORTERM=truecolor " + card.Environment());
    ASSERT_TRUE(WaitUntil([&] { return !ReadFile(dir + "/pid").empty(); }, 5s));
    ASSERT_TRUE(
        WaitUntil([&] { return CapturePane(tmux).find(moment.shown) != std::string::npos; }, 20s, 10ms))
        << CapturePane(tmux);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment.afterMs));
    Shell("kill -" + std::to_string(moment.signal) + " " + Pid());
    EXPECT_EQ(ExitStatus(), 128 + moment.signal) << moment.shown << " + " << moment.afterMs << " ms";
    ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(
    , TerminalSignal,
    ::testing::Values(SignalMoment{"SIGINTInTheQuestion", SIGINT, "(y/n)", 150},
                      SignalMoment{"SIGINTInTheTicker", SIGINT, "thanks for reading", 1200},
                      SignalMoment{"SIGTERMInAGlow", SIGTERM, "m a i n   m e n u", 0},
                      SignalMoment{"SIGTERMInTheTicker", SIGTERM, "thanks for reading", 300},
                      SignalMoment{"SIGHUPInAGlow", SIGHUP, "m a i n   m e n u", 250},
                      SignalMoment{"SIGHUPInTheQuestion", SIGHUP, "(y/n)", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// F9 mutes the music for the host: what the magazine plays goes silent,
// in the recording as on the card.
TEST_F(TerminalPresenter, F9MutesTheMusic) {
    Start("--audio=music.wav /NS");
    ASSERT_TRUE(WaitFor("(y/n)")) << CapturePane(tmux);
    SendKeys(tmux, "y");
    ASSERT_TRUE(WaitFor("m a i n   m e n u", 15s)) << CapturePane(tmux);
    std::this_thread::sleep_for(1500ms);
    SendKeys(tmux, "F9");
    std::this_thread::sleep_for(2500ms);
    SendKeys(tmux, "Escape");
    ASSERT_EQ(ExitStatus(), 0);
    const Wav wav = ReadWav(dir + "/music.wav");
    ASSERT_GT(wav.rate, 0);
    const std::size_t second = static_cast<std::size_t>(wav.rate), end = wav.Frames();
    ASSERT_GT(end, 6 * second);
    // The exit sequence takes well under a second after Esc; the mute came
    // 2.5 s before Esc; the music played for 1.5 s before it.
    EXPECT_TRUE(wav.Silent(end - 2 * second, end)) << "muted";
    EXPECT_FALSE(wav.Silent(end - 5 * second, end - 4 * second)) << "playing before the mute";
}

// The sound card: ALSA's default device gets the music in the format the
// sound options ask for, and closes with the run, which ends normally.
struct CardFormat {
    const char* name;
    const char* options;
    int rate, channels, bits;
};

void PrintTo(const CardFormat& format, std::ostream* out) {
    *out << format.name;
}

class TerminalCard : public TerminalPresenter, public ::testing::WithParamInterface<CardFormat> {};

int LittleEndian(const std::string& bytes, std::size_t at, int size) {
    int value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The signals the program's thread handles reach no other thread of the
// process (the card's among them): each has them in its blocked mask.
void ExpectOtherThreadsBlock(const std::string& pid, const std::vector<int>& signals) {
    int others = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + pid + "/task")) {
        if (task.path().filename() == pid) continue;
        ++others;
        const std::string status = ReadFile(task.path().string() + "/status");
        const std::size_t at = status.find("SigBlk:");
        ASSERT_NE(at, std::string::npos) << status;
        const unsigned long long blocked = std::stoull(status.substr(at + 7), nullptr, 16);
        for (const int signal : signals)
            EXPECT_TRUE(blocked >> (signal - 1) & 1)
                << "thread " << task.path().filename() << ", signal " << signal;
    }
    EXPECT_GT(others, 0) << "no thread plays the card";
}

TEST_P(TerminalCard, MusicPlaysOnTheDefaultDevice) {
    const CardFormat& format = GetParam();
    AlsaSink card(dir);
    Start(std::string("/NS ") + format.options + " 2> err", "COLORTERM=truecolor " + card.Environment());
    ASSERT_TRUE(WaitFor("(y/n)")) << CapturePane(tmux);
    SendKeys(tmux, "y");
    ASSERT_TRUE(WaitFor("m a i n   m e n u", 20s)) << CapturePane(tmux);
    const std::size_t second = static_cast<std::size_t>(format.rate * format.channels * format.bits / 8);
    ASSERT_TRUE(WaitUntil([&] { return card.TotalBytes() > 44 + 2 * second; }, 10s)) << card.TotalBytes();
    ExpectOtherThreadsBlock(Pid(), {SIGINT, SIGTERM, SIGTSTP});
    SendKeys(tmux, "Escape");
    EXPECT_EQ(ExitStatus(), 0);
    EXPECT_EQ(ReadFile(dir + "/err"), "");
    // The file plugin's WAV header says what the card was set to.
    const std::string wav = card.Received();
    ASSERT_GT(wav.size(), 44 + 2 * second);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(LittleEndian(wav, 22, 2), format.channels);
    EXPECT_EQ(LittleEndian(wav, 24, 4), format.rate);
    EXPECT_EQ(LittleEndian(wav, 34, 2), format.bits);
    const char silence = format.bits == 8 ? static_cast<char>(0x80) : 0;
    EXPECT_NE(wav.find_first_not_of(silence, 44), std::string::npos) << "only silence reached the card";
}

INSTANTIATE_TEST_SUITE_P(, TerminalCard,
                         ::testing::Values(CardFormat{"Default", "", 44100, 2, 16},
                                           CardFormat{"EightBitMono", "-m22050 -o8m", 22050, 1, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fatal error: its line on the screen, the host's report after the
// picture rather than in the middle of it.
TEST_F(TerminalPresenter, ErrorEndingShowsTheErrorAndTheReportBelow) {
    std::filesystem::copy_file(ProgramPath(), dir + "/glimmox");  // no article file beside this copy
    const std::string script =
        "cd " + ShellQuoted(dir) +
        "; stty -g > before; env TERM=xterm COLORTERM= ./glimmox --display=terminal /NS; " +
        "echo $? > status; stty -g > after; sleep 600";
    tmux = StartTmux("sh -c " + ShellQuoted(script), 100, 30);
    started = true;
    ToMainMenu("97");
    SendKeys(tmux, "Down Enter");  // the articles, then the first article
    ASSERT_TRUE(WaitFor("a r t i c l e s")) << CapturePane(tmux);
    SendKeys(tmux, "Enter");
    const int status = ExitStatus();
    EXPECT_EQ(status, 2) << CapturePane(tmux);
    ExpectTerminalRestored();
    const std::string pane = CapturePane(tmux);
    const std::size_t error = pane.find("Runtime error 002 at ");
    const std::size_t report = pane.find("glimmox: ");
    EXPECT_NE(error, std::string::npos) << pane;
    EXPECT_NE(report, std::string::npos) << pane;
    EXPECT_LT(error, report) << pane;
}

}  // namespace
