// Running the real program as a child process or in a real terminal (tmux)
// and looking at what a person would see there.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/shell.h"

namespace testing_support {

// Polls until done() or the time is up; returns done().
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds step = std::chrono::milliseconds(50));

// fork() for a child that the test ends: in a process group of its own
// (so whatever it starts ends with it), killed with the test process
// however that ends, and ended by EndAllChildren.
pid_t ForkChild();
// Kills a child's process group if it is still registered.
void EndGroup(pid_t pid);

// A child process with its output in files.
struct Child {
    pid_t pid = -1;
};

// Starts program with args, extra NAME=VALUE environment, in workDir, its
// standard output and error to those files (standard input: /dev/null).
Child Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& workDir, const std::string& outPath, const std::string& errPath);

// The exit status (128 + signal for a signal), or -1 if still running at
// the time limit (the child is then killed). Either way anything else left
// in the child's process group is killed.
int WaitExit(Child& child, std::chrono::milliseconds limit);

// Kills every process group started by Spawn or StartXvfb that is still
// there: for a fixture's teardown, so a failed test leaves nothing running.
// Children also die with the test process whatever way it ends.
void EndAllChildren();

// --- tmux ------------------------------------------------------------------

// A tmux server of its own, one window of width x height running command.
struct Tmux {
    std::string socket;
};

Tmux StartTmux(const std::string& command, int width, int height);
void StopTmux(const Tmux& tmux);
// The pane's text, with colour escapes when escapes is true.
std::string CapturePane(const Tmux& tmux, bool escapes = false);
void SendKeys(const Tmux& tmux, const std::string& keys);  // tmux key names, space-separated
std::string PaneFormat(const Tmux& tmux, const std::string& format);
void ResizeWindow(const Tmux& tmux, int width, int height);

// The foreground colour in force where text first appears in the captured
// line that holds it, as its SGR parameters ("2;r;g;b", "5;n" or "3n"/"9n"),
// "default", or "" when text is not there.
std::string ForegroundOf(const std::string& capture, const std::string& text);

}  // namespace testing_support
