// The real program on a pseudo-terminal that the test answers for: what it
// asks before the first frame, what it does with each kind of answer (none
// at all, only the sentinel, a palette, direct colours, keys among the
// replies), and the menu's highlight in the colours it chose.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "pc/term_colour.h"
#include "platform/terminal/term_query.h"
#include "support/presenter_support.h"
#include "support/run_glimmox.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string DA1_REPLY = "\x1B[?62;22c";

// The program on the far side of a pseudo-terminal of 80 x 25.
class Pty {
  public:
    Pty(const std::string& dir, const std::string& environment, const std::string& arguments) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const std::string command = "cd " + ShellQuoted(dir) + " && exec env " + environment + " " +
                                        ProgramPath() + " --display=terminal " + arguments;
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Pty() {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    bool Started() const { return pid_ > 0; }
    // Reads what the program writes until done() or the time is up.
    bool ReadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return done();
        }
        return true;
    }
    // Reads until nothing has come for quiet (the picture holds still).
    bool ReadUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end)
            if (!ReadSome(static_cast<int>(quiet.count()))) return true;
        return false;
    }
    void Answer(const std::string& bytes) {
        [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
    }
    // Ends the program with SIGTERM and reads the rest; its exit status.
    int Terminate() {
        kill(pid_, SIGTERM);
        while (ReadSome(5000)) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& Output() const { return output_; }

  private:
    // False at the end of the output or when nothing came in timeoutMs.
    bool ReadSome(int timeoutMs) {
        pollfd fd = {master_, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0) return false;
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
};

// A colour of ForegroundOf as 0xRRGGBB in the terminal's palette.
uint32_t ShownColour(const std::string& code, const pc::AnsiPalette& palette) {
    if (code.rfind("2;", 0) == 0) {
        const int r = std::atoi(code.c_str() + 2), g = std::atoi(code.c_str() + code.find(';', 2) + 1),
                  b = std::atoi(code.c_str() + code.rfind(';') + 1);
        return static_cast<uint32_t>(r << 16 | g << 8 | b);
    }
    const int n = std::atoi(code.c_str());
    if (n >= 30 && n <= 37) return palette[static_cast<std::size_t>(n - 30)];
    if (n >= 90 && n <= 97) return palette[static_cast<std::size_t>(n - 90 + 8)];
    ADD_FAILURE() << "not a colour this test reads: " << code;
    return 0;
}

std::string PaletteReplies(const pc::AnsiPalette& palette, const std::string& end = "\x1B\\") {
    std::string out;
    for (int i = 0; i < 16; ++i) {
        const uint32_t c = palette[static_cast<std::size_t>(i)];
        char rgb[32];
        std::snprintf(rgb, sizeof rgb, "%02x%02x/%02x%02x/%02x%02x", c >> 16, c >> 16, c >> 8 & 0xFF,
                      c >> 8 & 0xFF, c & 0xFF, c & 0xFF);
        out += "\x1B]4;" + std::to_string(i) + ";rgb:" + rgb + end;
    }
    return out;
}

// rxvt-unicode 9.30's own colours: its 8 is darker than the VGA's.
constexpr pc::AnsiPalette URXVT = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000CD, 0xCD00CD,
                                   0x00CDCD, 0xE5E5E5, 0x4D4D4D, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// A theme whose 7 is a light grey: the nearest of grey 42 would sit 1.8
// from white.
pc::AnsiPalette LightSevenPalette() {
    pc::AnsiPalette palette = pc::VGA_ANSI_PALETTE;
    palette[7] = 0xC0C0C0;
    palette[8] = 0x808080;
    return palette;
}

struct Persona {
    const char* name;
    std::string answer;     // written once the queries are in; empty: silent
    const char* arguments;  // besides --display=terminal --trace=t.txt
    const char* answered;   // the trace's line, after "terminal answers: "
    pc::AnsiPalette palette;
    const char* lit;    // the highlighted entry's colour as the program sends it
    bool late = false;  // the answer comes after the first frame: after the wait
};

void PrintTo(const Persona& persona, std::ostream* out) {
    *out << persona.name;
}

class TerminalAnswers : public ::testing::TestWithParam<Persona> {
  protected:
    void SetUp() override {
        dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
    std::string dir;
};

TEST_P(TerminalAnswers, TheQueriesComeFirstAndTheAnswersChooseTheColours) {
    const Persona& persona = GetParam();
    Pty pty(dir, "TERM=xterm COLORTERM=", std::string("--trace=t.txt ") + persona.arguments);
    ASSERT_TRUE(pty.Started());
    const std::string queries = platform::TerminalQueries();
    ASSERT_TRUE(pty.ReadUntil([&] { return pty.Output().find(queries) != std::string::npos; }, 10s))
        << testing::PrintToString(pty.Output());
    // Nothing is drawn before the questions are asked.
    EXPECT_EQ(pty.Output().substr(0, pty.Output().find(queries)).find("\x1B[?2026h"), std::string::npos);
    if (!persona.late) pty.Answer(persona.answer);
    // Silent or not, the first frame follows without another word from the terminal.
    const std::size_t asked = pty.Output().find(queries) + queries.size();
    ASSERT_TRUE(
        pty.ReadUntil([&] { return pty.Output().find("\x1B[?2026h", asked) != std::string::npos; }, 10s))
        << "no frame after the queries";
    if (persona.late) pty.Answer(persona.answer);
    ASSERT_TRUE(pty.ReadUntilQuiet(1500ms, 30s)) << "the picture never held still";
    EXPECT_EQ(pty.Terminate(), 143);
    EXPECT_NE(ReadFile(dir + "/t.txt").find(std::string("terminal answers: ") + persona.answered),
              std::string::npos)
        << ReadFile(dir + "/t.txt").substr(0, 200);
    // The last screen, printed after the picture: the menu in the chosen colours.
    const std::string& out = pty.Output();
    const std::string last = out.substr(out.rfind("\x1B[?1049l"));
    const std::string lit = ForegroundOf(last, "introduction"), plain = ForegroundOf(last, "articles");
    ASSERT_NE(plain, "") << testing::PrintToString(last);
    EXPECT_EQ(lit, persona.lit);
    const uint32_t litColour = ShownColour(lit, persona.palette),
                   plainColour = ShownColour(plain, persona.palette);
    EXPECT_GE(pc::ContrastRatio(litColour, plainColour), pc::LEGIBLE_CONTRAST)
        << std::hex << litColour << " against " << plainColour;
    EXPECT_GT(litColour, plainColour) << "the highlight is the brighter";
}

INSTANTIATE_TEST_SUITE_P(
    , TerminalAnswers,
    ::testing::Values(
        Persona{"Silent", "", "--keys=n /NS", "attributes no, RGB -, Co -, direct SGR -, palette 0 of 16",
                pc::VGA_ANSI_PALETTE, "97"},
        Persona{"OnlyTheSentinel", DA1_REPLY, "--keys=n /NS",
                "attributes yes, RGB -, Co -, direct SGR -, palette 0 of 16", pc::VGA_ANSI_PALETTE, "97"},
        Persona{"ALightSeven", PaletteReplies(LightSevenPalette()) + DA1_REPLY, "--keys=n /NS",
                "attributes yes, RGB -, Co -, direct SGR -, palette 16 of 16", LightSevenPalette(), "97"},
        Persona{"DirectColour", "\x1BP1$r0;48:2::1:2:3m\x1B\\" + DA1_REPLY, "--keys=n /NS",
                "attributes yes, RGB -, Co -, direct SGR yes, palette 0 of 16", pc::VGA_ANSI_PALETTE,
                "2;255;255;255"},
        Persona{"KeysAmongTheReplies", "\x1BP0+r524742\x1B\\n\x1BP1$r0;48;5;16m\x1B\\" + DA1_REPLY, "/NS",
                "attributes yes, RGB no, Co -, direct SGR no, palette 0 of 16", pc::VGA_ANSI_PALETTE, "97"},
        Persona{"TheOptionOverridesButTakesThePalette",
                "\x1BP1$r0;48:2::1:2:3m\x1B\\" + PaletteReplies(LightSevenPalette()) + DA1_REPLY,
                "--colors=16 --keys=n /NS", "attributes yes, RGB -, Co -, direct SGR yes, palette 16 of 16",
                LightSevenPalette(), "97"},
        // rxvt-unicode ends each reply with a lone ESC: none of them is the Esc key.
        Persona{"RxvtUnicodesReplies", PaletteReplies(URXVT, "\x1B") + "\x1B[?1;2c", "--keys=n /NS",
                "attributes yes, RGB -, Co -, direct SGR -, palette 16 of 16", URXVT, "97"},
        // A terminal still starting up, heard out once it answers.
        Persona{"AnswersAfterTheWait", "\x1BP1$r0;48:2::1:2:3m\x1B\\" + DA1_REPLY, "--keys=n /NS",
                "attributes yes, RGB -, Co -, direct SGR yes, palette 0 of 16; colours 24bit",
                pc::VGA_ANSI_PALETTE, "2;255;255;255", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
