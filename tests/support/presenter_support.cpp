/*
 * Runs programs for the tests in two ways: as forked children watched through waitpid, and inside
 * a detached tmux server driven by shell commands. The forked children share one set of process
 * group ids. ForkChild adds to it, and EndGroup removes an id before killing that group. Spawn
 * therefore pairs with WaitExit, with EndAllChildren as the sweep for whatever is left. The tmux
 * servers are not in that set, so each needs its own StopTmux.
 */
#include "support/presenter_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

std::string TmuxCommand(const Tmux& tmux, const std::string& arguments) {
    return "tmux -L " + tmux.socket + " " + arguments;
}

// Process groups this test process started; each is ended with the test.
std::set<pid_t>& Groups() {
    static std::set<pid_t> groups;
    return groups;
}

int StatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

pid_t ForkChild() {
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        // The setting survives execv, but a child's own children do not inherit it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    } else if (pid > 0) {
        setpgid(pid, pid);  // both sides, so it holds before either runs on
        Groups().insert(pid);
    }
    return pid;
}

void EndGroup(pid_t pid) {
    // Erasing first makes a second call do nothing, so a process id the system has since reused is
    // not signalled. The negative id addresses the whole group.
    if (Groups().erase(pid)) kill(-pid, SIGKILL);
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds step) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(step);
    }
    // A last look, since the condition may have come true during the final sleep.
    return done();
}

Child Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& workDir, const std::string& outPath, const std::string& errPath) {
    Child child;
    child.pid = ForkChild();
    if (child.pid != 0) return child;
    // Comes before the opens below, so relative output paths are taken from workDir. Leaving by
    // _exit skips the exit handlers and stdio buffers copied from the test process.
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // putenv keeps the pointer it is given, hence the copy, which lasts until execv replaces the
    // process.
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

int WaitExit(Child& child, std::chrono::milliseconds limit) {
    int status = 0;
    const bool done = WaitUntil([&] { return waitpid(child.pid, &status, WNOHANG) == child.pid; }, limit,
                                std::chrono::milliseconds(5));
    if (done) {
        EndGroup(child.pid);  // anything it left running
        child.pid = -1;
        return StatusOf(status);
    }
    EndGroup(child.pid);
    waitpid(child.pid, &status, 0);
    child.pid = -1;
    return -1;
}

void EndAllChildren() {
    // Walks a copy because EndGroup erases from the set itself.
    for (pid_t pid : std::set<pid_t>(Groups())) {
        EndGroup(pid);
        waitpid(pid, nullptr, 0);
    }
}

// --- tmux ------------------------------------------------------------------

Tmux StartTmux(const std::string& command, int width, int height) {
    // Process id plus counter keeps the sockets of test processes running side by side apart.
    static int serial = 0;
    Tmux tmux{"glimmox-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial)};
    Shell(TmuxCommand(tmux, "-f /dev/null new-session -d -x " + std::to_string(width) + " -y " +
                                std::to_string(height) + " " + ShellQuoted(command)));
    return tmux;
}

void StopTmux(const Tmux& tmux) {
    Shell(TmuxCommand(tmux, "kill-server 2>/dev/null"));
}

std::string CapturePane(const Tmux& tmux, bool escapes) {
    return Shell(TmuxCommand(tmux, std::string("capture-pane -p") + (escapes ? " -e" : "")));
}

// The keys go unquoted so that the shell splits them into separate arguments; a key special to the
// shell must arrive already quoted.
void SendKeys(const Tmux& tmux, const std::string& keys) {
    Shell(TmuxCommand(tmux, "send-keys " + keys));
}

std::string PaneFormat(const Tmux& tmux, const std::string& format) {
    std::string out = Shell(TmuxCommand(tmux, "display-message -p " + ShellQuoted(format)));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

void ResizeWindow(const Tmux& tmux, int width, int height) {
    Shell(TmuxCommand(tmux, "resize-window -x " + std::to_string(width) + " -y " + std::to_string(height)));
}

// Replays the colour escapes between the line's start and the text. With 1;38;5;12;44 before it, 1
// changes nothing, 38 takes "5;12" and skips both numbers, and 44 is ignored, giving "5;12".
std::string ForegroundOf(const std::string& capture, const std::string& text) {
    const std::size_t at = capture.find(text);
    if (at == std::string::npos) return "";
    const std::size_t lineStart =
        capture.rfind('\n', at) == std::string::npos ? 0 : capture.rfind('\n', at) + 1;
    std::string foreground = "default";
    for (std::size_t i = lineStart; i < at; ++i) {
        if (capture[i] != '\x1B' || i + 1 >= at || capture[i + 1] != '[') continue;
        const std::size_t end = capture.find('m', i);
        if (end == std::string::npos || end > at) break;
        std::vector<std::string> p;
        std::size_t from = i + 2;
        for (std::size_t semi; (semi = capture.find(';', from)) < end; from = semi + 1)
            p.push_back(capture.substr(from, semi - from));
        p.push_back(capture.substr(from, end - from));
        for (std::size_t k = 0; k < p.size(); ++k) {
            // An empty parameter counts as 0, a reset.
            const int n = p[k].empty() ? 0 : std::atoi(p[k].c_str());
            if ((n == 38 || n == 48) && k + 1 < p.size()) {
                // Background colours are skipped the same way, or the 31 in 48;5;31 would pass for
                // a foreground.
                const std::size_t length = p[k + 1] == "2" ? 4 : 2;
                if (n == 38 && k + length < p.size()) {
                    foreground = p[k + 1];
                    for (std::size_t j = 2; j <= length; ++j) foreground += ";" + p[k + j];
                }
                k += length;
            } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
                foreground = p[k];
            } else if (n == 39 || n == 0) {
                foreground = "default";
            }
        }
        i = end;
    }
    return foreground;
}

}  // namespace testing_support
