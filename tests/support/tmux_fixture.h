// A test with the real program in a tmux pane: a folder of its own, the
// pane's text waited for, the main menu reached, the exit status read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/presenter_support.h"
#include "support/run_glimmox.h"

namespace testing_support {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class TmuxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GLIMMOX_NEED_TOOL("tmux");
        dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        if (started) StopTmux(tmux);
        EndAllChildren();
        if (!dir.empty() && !HasFailure()) std::filesystem::remove_all(dir);
    }
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return WaitUntil([&] { return CapturePane(tmux).find(text) != std::string::npos; }, limit);
    }
    // The main menu, faded in: its highlighted entry white and nothing moving.
    void ToMainMenu(const std::string& white = "2;255;255;255") {
        ASSERT_TRUE(WaitFor("(y/n)")) << CapturePane(tmux);
        SendKeys(tmux, "n");
        std::string previous;
        int still = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::string now = CapturePane(tmux, true);
                still = now == previous && ForegroundOf(now, "introduction") == white ? still + 1 : 0;
                previous = now;
                return still >= 3;
            },
            std::chrono::seconds(15), std::chrono::milliseconds(100)))
            << CapturePane(tmux, true);
    }
    // The status the pane's shell wrote when the program ended, or -1.
    int ExitStatus(std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        std::string status;
        WaitUntil([&] { return !(status = ReadFile(dir + "/status")).empty(); }, limit);
        return status.empty() ? -1 : std::stoi(status);
    }
    std::string Pid() {
        std::string pid = ReadFile(dir + "/pid");
        while (!pid.empty() && pid.back() == '\n') pid.pop_back();
        return pid;
    }

    std::string dir;
    Tmux tmux;
    bool started = false;
};

}  // namespace testing_support
