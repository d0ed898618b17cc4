// A real X display (Xvfb) for the window tests, and reading back what a
// window shows.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/window/window_layout.h"
#include "support/presenter_support.h"
#include "support/run_glimmox.h"

namespace testing_support {

// --- X ---------------------------------------------------------------------

struct XServer {
    pid_t pid = -1;
    std::string display;  // ":N"
};

// Xvfb on a free display number, one screen of width x height.
XServer StartXvfb(int width, int height);
void StopXvfb(XServer& server);

// A window whose name starts with name (a top-level one, or inside a window manager's
// frame), or 0.
unsigned long FindWindow(const std::string& display, const std::string& name);

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// True once the window is mapped and can be read back.
bool WindowViewable(const std::string& display, unsigned long window);
// The window's pixels; empty while it is not viewable.
Picture CaptureWindow(const std::string& display, unsigned long window);
// An EWMH window manager has announced itself on the display.
bool WindowManagerRunning(const std::string& display);
void WindowSize(const std::string& display, unsigned long window, int& width, int& height);

// The window's title as the window manager shows it (_NET_WM_NAME).
std::string WindowTitle(const std::string& display, unsigned long window);

// What a window manager's close button does: WM_DELETE_WINDOW.
void CloseWindow(const std::string& display, unsigned long window);

Picture ReadPng(const std::string& path);

// The box around the pixels where two pictures differ.
struct Box {
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < 0; }
    int Width() const { return Empty() ? 0 : x1 - x0 + 1; }
    int Height() const { return Empty() ? 0 : y1 - y0 + 1; }
    void Add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

inline Box Difference(const Picture& a, const Picture& b) {
    Box box;
    if (a.width != b.width || a.height != b.height) {
        box.Add(0, 0);
        box.Add(std::max(a.width, b.width) - 1, std::max(a.height, b.height) - 1);
        return box;
    }
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.At(x, y) != b.At(x, y)) box.Add(x, y);
    return box;
}

// The adapter's frame (frameWidth x 400) as a picture scaled into the box
// left, top, width, height shows it: each frame pixel read where the
// scaler shows it alone.
Picture Unscale(const Picture& scaled, int left, int top, int width, int height, int frameWidth);

// The frame a headless run of the program shows at the end of its keys.
Picture HeadlessFrame(const std::vector<std::string>& arguments);

// The real program in a window on an Xvfb of its own, with --dump=d.json
// in a fresh directory.
class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        GLIMMOX_NEED_TOOL("Xvfb");
        GLIMMOX_NEED_TOOL("xdotool");
        dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        x = StartXvfb(1600, 1200);  // the window opens at 1440 x 1080
        ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    }
    void TearDown() override {
        if (program.pid > 0) WaitExit(program, std::chrono::milliseconds(0));
        StopXvfb(x);
        EndAllChildren();
        if (!dir.empty() && !HasFailure()) std::filesystem::remove_all(dir);
    }
    void Start(const std::vector<std::string>& arguments = {"/NS"}) {
        std::vector<std::string> argv = {ProgramPath(), "--display=window", "--dump=d.json"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        program = Spawn(argv, {"DISPLAY=" + x.display}, dir, dir + "/out.txt", dir + "/err.txt");
        ASSERT_TRUE(WaitUntil([&] { return (window = FindWindow(x.display, "glimmox")) != 0; },
                              std::chrono::seconds(15)))
            << ReadFile(dir + "/err.txt");
        ASSERT_TRUE(WaitUntil([&] { return WindowViewable(x.display, window); }, std::chrono::seconds(5)))
            << "the window is never mapped";
        Xdotool("mousemove --window " + std::to_string(window) + " 200 200");  // keys go where the pointer is
    }
    void Xdotool(const std::string& arguments) { Shell("DISPLAY=" + x.display + " xdotool " + arguments); }
    void Key(const std::string& keys) { Xdotool("key --delay 30 " + keys); }
    // Waits until the picture holds still (a blinking cursor aside).
    bool WaitForStillPicture() {
        int still = 0;
        Picture previous = CaptureWindow(x.display, window);
        return WaitUntil(
            [&] {
                Picture now = CaptureWindow(x.display, window);
                const Box changed = Difference(previous, now);
                still = changed.Width() <= 40 && changed.Height() <= 60 ? still + 1 : 0;
                previous = std::move(now);
                return still >= 5;
            },
            std::chrono::seconds(15), std::chrono::milliseconds(300));
    }
    // The window shows frame, but for the cursor's cell (its blink phase).
    bool Shows(const Picture& frame) {
        const Picture shown = CaptureWindow(x.display, window);
        if (shown.pixels.empty()) return false;
        const platform::PictureRect r =
            platform::PictureLayout(shown.width, shown.height, frame.width, frame.height, false, false);
        const Box d = Difference(Unscale(shown, r.x, r.y, r.width, r.height, frame.width), frame);
        return d.Width() <= 9 && d.Height() <= 16;
    }
    // The main menu itself, not a still moment of the intro before it,
    // after this answer to the music question.
    void ToMainMenu(const std::string& answer = "n") {
        static std::map<std::string, Picture> menus;
        if (!menus.count(answer)) menus[answer] = HeadlessFrame({"--keys=" + answer, "/NS"});
        const Picture& menu = menus[answer];
        ASSERT_FALSE(menu.pixels.empty());
        ASSERT_TRUE(WaitForStillPicture());  // the music question
        Key(answer);
        ASSERT_TRUE(
            WaitUntil([&] { return Shows(menu); }, std::chrono::seconds(20), std::chrono::milliseconds(100)))
            << "the main menu never showed";
    }
    int Exit(std::chrono::milliseconds limit = std::chrono::seconds(10)) { return WaitExit(program, limit); }

    std::string dir;
    XServer x;
    Child program;
    unsigned long window = 0;
};

}  // namespace testing_support
