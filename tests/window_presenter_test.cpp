// The real program in a real window: Xvfb is the display, xdotool types
// through the X server, and what the window shows is read back from the
// server and compared with the adapter's frame for the same moment.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/window/window_layout.h"
#include "platform/window/window_scaler.h"
#include "support/presenter_support.h"
#include "support/run_glimmox.h"
#include "support/x_support.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

using WindowPresenter = WindowFixture;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(WindowPresenter, WindowShowsTheAdaptersFrameAndTheScreenshotKeySavesIt) {
    Start();
    ToMainMenu();
    Key("F12");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir + "/glimmox-001.png"); }, 5s));
    const Picture shown = CaptureWindow(x.display, window);
    const Picture shot = ReadPng(dir + "/glimmox-001.png");
    ASSERT_EQ(shot.width, 1280) << "8-dot cells in the menu: 640 wide, twice";
    ASSERT_EQ(shot.height, 960) << "4:3";
    ASSERT_EQ(shown.width, 1440);
    ASSERT_EQ(shown.height, 1080);
    const platform::PictureRect rect =
        platform::PictureLayout(shown.width, shown.height, 640, 400, false, false);
    const Picture fromWindow = Unscale(shown, rect.x, rect.y, rect.width, rect.height, 640);
    const Picture fromShot = Unscale(shot, 0, 0, shot.width, shot.height, 640);
    const Box differ = Difference(fromWindow, fromShot);
    EXPECT_LE(differ.Width(), 8) << "at most the cursor's cell may differ (its blink phase)";
    EXPECT_LE(differ.Height(), 16);
    // A second screenshot takes the next name.
    Key("F12");
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir + "/glimmox-002.png"); }, 5s));
    Key("Escape");
    EXPECT_EQ(Exit(), 0);
    // The last screen is printed where the program was started.
    const Dump dump = ParseDump(ReadFile(dir + "/d.json"));
    const std::vector<std::string> printed = Lines(ReadFile(dir + "/out.txt"));
    ASSERT_GE(printed.size(), 10u);
    for (std::size_t r = 0; r < printed.size(); ++r) {
        std::string row = dump.text[r];
        while (!row.empty() && row.back() == ' ') row.pop_back();
        EXPECT_EQ(printed[r], row) << "row " << r + 1;
    }
}

// Pixel for pixel, the window's picture is the adapter's frame (a headless
// run's, at the same moment) scaled as the screenshot scales it: only the
// cursor's cell may differ (its blink phase).
TEST_F(WindowPresenter, PictureIsTheFrameScaledPixelForPixel) {
    Start();
    ToMainMenu();
    const Picture frame = HeadlessFrame({"--keys=n", "/NS"});
    const Picture shown = CaptureWindow(x.display, window);
    ASSERT_FALSE(shown.pixels.empty());
    const platform::PictureRect r =
        platform::PictureLayout(shown.width, shown.height, frame.width, frame.height, false, false);
    platform::Scaler scaler;
    platform::PrepareScaler(scaler, frame.width, frame.height, r.width, r.height);
    Picture expected{r.width, r.height, std::vector<uint32_t>(static_cast<std::size_t>(r.width) * r.height)};
    platform::ScaleRegion(scaler, frame.pixels.data(), expected.pixels.data(), r.width, 0, 0, r.width,
                          r.height);
    Picture picture{r.width, r.height, {}};
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) picture.pixels.push_back(shown.At(x, y));
    const Box differ = Difference(picture, expected);
    EXPECT_LE(differ.Width(), 22) << "the cursor's cell at most, scaled";
    EXPECT_LE(differ.Height(), 46);
    Key("Escape");
    EXPECT_EQ(Exit(), 0);
}

TEST_F(WindowPresenter, TypedKeysReachTheMagazineAndCopyKeyTakesTheText) {
    Start();
    ToMainMenu();
    const Picture before = CaptureWindow(x.display, window);
    Key("Down");
    ASSERT_TRUE(WaitForStillPicture());
    const Picture after = CaptureWindow(x.display, window);
    int changedInMenu = 0;  // the menu is on the right; the cursor blinks on the left
    for (int y = 0; y < after.height; ++y)
        for (int px = after.width / 2; px < after.width; ++px)
            changedInMenu += before.At(px, y) != after.At(px, y);
    EXPECT_GT(changedInMenu, 2000) << "the highlight moved";
    EXPECT_TRUE(HaveTool("xclip") || !ToolsRequired())
        << "xclip is not installed, and scripts/bootstrap should install it";
    if (HaveTool("xclip")) {
        Key("ctrl+Insert");
        const std::string text = Shell("DISPLAY=" + x.display + " timeout 5 xclip -o -selection clipboard");
        EXPECT_NE(text.find("m a i n   m e n u"), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
    }
    Key("Escape");
    EXPECT_EQ(Exit(), 0);
}

// Samples the window for a while: how many different pictures it showed,
// and the box where they differ from the first.
std::pair<std::size_t, Box> Looks(const std::string& display, unsigned long window) {
    const Picture first = CaptureWindow(display, window);
    std::vector<std::vector<uint32_t>> looks{first.pixels};
    Box changed;
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < until) {
        const Picture now = CaptureWindow(display, window);
        if (now.pixels.empty()) continue;
        const Box d = Difference(first, now);
        if (!d.Empty()) {
            changed.Add(d.x0, d.y0);
            changed.Add(d.x1, d.y1);
        }
        if (std::find(looks.begin(), looks.end(), now.pixels) == looks.end()) looks.push_back(now.pixels);
        std::this_thread::sleep_for(20ms);
    }
    return {looks.size(), changed};
}

// On a still screen only the cursor changes: on and off, in its own cell
// (8 x 16 dots shown 18 x 43 here), before and after a key changes the screen.
TEST_F(WindowPresenter, CursorGoesOnBlinkingWhileTheScreenIsStill) {
    Start();
    ToMainMenu();
    for (const bool afterKey : {false, true}) {
        if (afterKey) {
            Key("Down");
            ASSERT_TRUE(WaitForStillPicture());
        }
        const auto [looks, changed] = Looks(x.display, window);
        EXPECT_EQ(looks, 2u) << (afterKey ? "after a key" : "at first");
        EXPECT_LE(changed.Width(), 19);
        EXPECT_LE(changed.Height(), 44);
        EXPECT_GE(changed.Height(), 2) << "the cursor's lines";
    }
    Key("Escape");
    EXPECT_EQ(Exit(), 0);
}

// Full screen is the window manager's business: a small one runs here.
TEST_F(WindowPresenter, FullScreenKeysToggle) {
    GLIMMOX_NEED_TOOL("openbox");
    StopXvfb(x);
    x = StartXvfb(1920, 1080);
    Child manager = Spawn({ToolPath("openbox"), "--sm-disable"}, {"DISPLAY=" + x.display}, dir,
                          dir + "/wm.txt", dir + "/wm.txt");
    ASSERT_TRUE(WaitUntil([&] { return WindowManagerRunning(x.display); }, 5s)) << ReadFile(dir + "/wm.txt");
    Start();
    ToMainMenu();
    int width = 0, height = 0;
    auto sizeIs = [&](int w, int h) {
        return WaitUntil(
            [&] {
                WindowSize(x.display, window, width, height);
                return width == w && height == h;
            },
            5s);
    };
    WindowSize(x.display, window, width, height);
    const int windowWidth = width, windowHeight = height;
    EXPECT_LT(windowHeight, 1080);
    Key("F11");
    EXPECT_TRUE(sizeIs(1920, 1080)) << width << "x" << height;
    ASSERT_TRUE(WaitForStillPicture());
    const Picture full = CaptureWindow(x.display, window);
    const platform::PictureRect rect = platform::PictureLayout(1920, 1080, 640, 400, false, false);
    EXPECT_EQ(rect.x, 240);
    EXPECT_EQ(full.At(rect.x - 2, 600), 0u) << "black bars beside the 4:3 picture";
    EXPECT_EQ(full.At(rect.x + rect.width + 1, 600), 0u);
    Key("F11");
    EXPECT_TRUE(sizeIs(windowWidth, windowHeight)) << width << "x" << height;
    Key("alt+Return");
    EXPECT_TRUE(sizeIs(1920, 1080)) << width << "x" << height;
    Key("Escape");
    EXPECT_EQ(Exit(), 0);
    kill(manager.pid, SIGTERM);
    WaitExit(manager, 2s);
}

struct CloseCase {
    const char* name;
    bool inMenu;     // waiting for a key, or in the middle of a fade
    bool destroyed;  // by another client, or closed by the window manager's button
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowClose : public WindowPresenter, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(WindowClose, EndsAtOnceAsABreak) {
    Start();
    if (GetParam().inMenu)
        ToMainMenu();
    else
        std::this_thread::sleep_for(100ms);  // the music question is still fading the screen out
    if (GetParam().destroyed)
        Xdotool("windowclose " + std::to_string(window));
    else
        CloseWindow(x.display, window);
    EXPECT_EQ(Exit(1s), 255);
    // "^C" at the cursor, and the cursor on the next line, as the console
    // writes it for a break.
    const Dump dump = ParseDump(ReadFile(dir + "/d.json"));
    const int row = dump.cursorRow - 1;
    ASSERT_GE(row, 1);
    EXPECT_EQ(dump.Chars(1, row, 2), "^C");
    const std::vector<std::string> printed = Lines(ReadFile(dir + "/out.txt"));
    ASSERT_GE(printed.size(), static_cast<std::size_t>(row));
    EXPECT_EQ(printed[row - 1].substr(0, 2), "^C");
}

INSTANTIATE_TEST_SUITE_P(, WindowClose,
                         ::testing::Values(CloseCase{"InTheMenu", true, false},
                                           CloseCase{"DuringAFade", false, false},
                                           CloseCase{"DestroyedInTheMenu", true, true},
                                           CloseCase{"DestroyedDuringAFade", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The display going away (its server ended) is the window closing: the
// break's ending, one line saying why, and the last screen printed.
TEST_F(WindowPresenter, DisplayGoneEndsAsABreakWithOneLine) {
    Start();
    ASSERT_TRUE(WaitForStillPicture());  // the music question
    StopXvfb(x);
    EXPECT_EQ(Exit(5s), 255);
    EXPECT_EQ(ReadFile(dir + "/err.txt"), "glimmox: the connection to the X display was lost\n");
    EXPECT_NE(ReadFile(dir + "/out.txt").find("^C"), std::string::npos);
}

}  // namespace
