// Displays that never answer and connections nobody reads: the window
// gives up on the first with one line (and the automatic choice goes on to
// the terminal), and leaves nothing unread on the second.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "support/presenter_support.h"
#include "support/run_glimmox.h"
#include "support/shell.h"
#include "support/x_support.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// An X display that takes connections and never says a word: a Unix
// socket listening where display :N would be, never accepting.
class SilentDisplay {
  public:
    SilentDisplay() {
        std::filesystem::create_directories("/tmp/.X11-unix");
        for (int n = 700; n < 800 && fd < 0; ++n) {
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(path) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            const int s = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            path.copy(address.sun_path, sizeof address.sun_path - 1);
            if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(s, 8) == 0) {
                fd = s;
                socketPath = path;
                display = ":" + std::to_string(n);
            } else {
                close(s);
            }
        }
    }
    ~SilentDisplay() {
        if (fd >= 0) close(fd);
        if (!socketPath.empty()) std::filesystem::remove(socketPath);
    }
    std::string display;

  private:
    int fd = -1;
    std::string socketPath;
};

struct SilentCase {
    const char* name;
    const char* displayOption;  // nothing: the program chooses
    int status;
    const char* line;  // stderr's, after "glimmox: "; %s is the display
    bool terminalShown;
};

void PrintTo(const SilentCase& c, std::ostream* out) {
    *out << c.name;
}

class SilentDisplayTest : public ::testing::TestWithParam<SilentCase> {};

// Run in a terminal (tmux), so that the automatic choice has one to go on to.
TEST_P(SilentDisplayTest, GivesUpAfterFiveSecondsWithOneLine) {
    const SilentCase& c = GetParam();
    GLIMMOX_NEED_TOOL("tmux");
    SilentDisplay silent;
    ASSERT_FALSE(silent.display.empty()) << "no free display number for the silent socket";
    const std::string dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const Tmux tmux =
        StartTmux("cd " + dir + " && DISPLAY=" + silent.display + " " + ProgramPath() + " " +
                      c.displayOption + " --keys=n,Esc --trace=t.txt /NS 2>err.txt; echo $? > status",
                  100, 30);
    std::string status;
    EXPECT_TRUE(WaitUntil([&] { return !(status = ReadFile(dir + "/status")).empty(); }, 30s));
    StopTmux(tmux);
    EXPECT_EQ(status, std::to_string(c.status) + "\n");
    char line[256];
    std::snprintf(line, sizeof line, c.line, silent.display.c_str());
    EXPECT_EQ(ReadFile(dir + "/err.txt"), "glimmox: " + std::string(line) + "\n");
    // The terminal's frames are in the trace; a run that never started has none.
    EXPECT_EQ(ReadFile(dir + "/t.txt").find(" frame ") != std::string::npos, c.terminalShown);
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    , SilentDisplayTest,
    ::testing::Values(SilentCase{"WindowAskedFor", "--display=window", 2,
                                 "cannot open a window: the X display %s did not answer within 5 s", false},
                      SilentCase{"ChosenByTheProgram", "", 0,
                                 "no window: the X display %s did not answer within 5 s", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes waiting unread on each of the program's Unix sockets (ss's Recv-Q).
std::vector<long> UnreadBytes(pid_t pid) {
    std::vector<long> unread;
    std::istringstream lines(Shell("ss -xpn"));
    const std::string owner = "pid=" + std::to_string(pid) + ",";
    for (std::string line; std::getline(lines, line);) {
        if (line.find(owner) == std::string::npos) continue;
        std::istringstream fields(line);
        std::string netid, state;
        long received = 0;
        fields >> netid >> state >> received;
        unread.push_back(received);
    }
    return unread;
}

using WindowConnections = WindowFixture;

// A still screen's cursor is blinked by the server through a second
// connection: whatever comes back on it is taken, so an idle window can
// run for days. The help over a still screen takes the blink back and
// gives it none again: the refusals of the cancelled turns come after.
TEST_F(WindowConnections, AStillScreenLeavesNothingUnread) {
    GLIMMOX_NEED_TOOL("ss");
    Start();
    ToMainMenu();
    std::vector<long> unread;
    const auto nothingUnread = [&] {
        unread = UnreadBytes(program.pid);
        return unread.size() >= 2 && std::all_of(unread.begin(), unread.end(), [](long n) { return n == 0; });
    };
    for (const char* key : {"", "F1"}) {
        if (*key) Key(key);
        std::this_thread::sleep_for(6s);  // the server's blink armed (or cancelled), and several of its turns
        EXPECT_TRUE(WaitUntil(nothingUnread, 3s))
            << "after '" << key
            << "', unread bytes on the program's sockets: " << ::testing::PrintToString(unread);
    }
    Key("Escape");
    Key("Escape");
    EXPECT_EQ(Exit(), 0);
}

}  // namespace
