// The host's keys and the mouse wheel in a real window (Xvfb, xdotool):
// what the window draws over the picture never reaches the adapter (the
// dump, the F12 screenshot), and the key that closes the help never
// reaches the magazine, whose key reads the trace records.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/x_support.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

constexpr uint32_t BOX_BLUE = 0x0000AA;  // the help's and the notice's background

int CountColour(const Picture& picture, uint32_t colour) {
    return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), colour));
}

// The codes the magazine read, in order (an extended key is 0, then its scan code).
std::vector<int> KeysRead(const std::string& tracePath) {
    std::vector<int> keys;
    for (const TraceEvent& e : ParseTrace(ReadFile(tracePath)))
        if (e.kind == "key" && !e.args.empty()) keys.push_back(std::stoi(e.args[0]));
    return keys;
}

class WindowHostKeys : public WindowFixture {
  protected:
    Picture Shown() { return CaptureWindow(x.display, window); }
    int BoxPixels() { return CountColour(Shown(), BOX_BLUE); }
    // Like the shown picture, blinking cursor aside.
    bool LooksLike(const Picture& picture) {
        const Box d = Difference(picture, Shown());
        return d.Width() <= 40 && d.Height() <= 60;
    }
};

TEST_F(WindowHostKeys, EachWheelNotchScrollsTheReaderOneLine) {
    Start({"--trace=t.txt", "/NS"});
    ToMainMenu();
    Key("Return");  // the introduction's menu
    ASSERT_TRUE(WaitForStillPicture());
    Key("Return");  // its article
    ASSERT_TRUE(WaitForStillPicture());
    // The article's lines, not the caption row below them: the gauge and the
    // cursor there may still be settling when the page first holds still.
    const auto textOf = [&](const Picture& p) {
        Picture text = p;
        text.height = p.height * 3 / 4;
        text.pixels.resize(static_cast<std::size_t>(text.width) * text.height);
        return text;
    };
    const Picture top = textOf(Shown());
    Xdotool("click 5");
    ASSERT_TRUE(WaitUntil([&] { return Difference(top, textOf(Shown())).Height() > 200; }, 5s))
        << "the page moved";
    ASSERT_TRUE(WaitForStillPicture());
    Xdotool("click 4");
    EXPECT_TRUE(WaitUntil([&] { return Difference(top, textOf(Shown())).Empty(); }, 5s)) << "back at the top";
    Key("Escape Escape Escape");
    EXPECT_EQ(Exit(), 0);
    const std::vector<int> expected = {'n', 13, 13, 0, 80, 0, 72, 27, 27, 27};
    EXPECT_EQ(KeysRead(dir + "/t.txt"), expected) << "one Down and one Up, nothing more";
}

TEST_F(WindowHostKeys, HelpShowsOverThePictureOnlyAndTheNextKeyClosesIt) {
    Start({"--trace=t.txt", "/NS"});
    ToMainMenu();
    const Picture menu = Shown();
    ASSERT_LT(CountColour(menu, BOX_BLUE), 100) << "the menu itself shows no help blue";
    Key("F1");
    ASSERT_TRUE(WaitUntil([&] { return BoxPixels() > 300000; }, 5s)) << "a box over most of the picture";
    // Drawn by the window, not into the adapter: the screenshot has none of it.
    Key("F12");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir + "/glimmox-001.png"); }, 5s));
    EXPECT_LT(CountColour(ReadPng(dir + "/glimmox-001.png"), BOX_BLUE), 100);
    // F12 closed the help as any key does (and still took the shot); F1
    // again, then Down closes it without moving the menu's highlight.
    ASSERT_TRUE(WaitUntil([&] { return LooksLike(menu); }, 5s)) << "the picture under the help is back";
    Key("F1");
    ASSERT_TRUE(WaitUntil([&] { return BoxPixels() > 300000; }, 5s));
    Key("Down");
    ASSERT_TRUE(WaitUntil([&] { return LooksLike(menu); }, 5s)) << "closed, and the highlight did not move";
    Key("Escape");
    EXPECT_EQ(Exit(), 0);
    EXPECT_EQ(KeysRead(dir + "/t.txt"), (std::vector<int>{'n', 27})) << "F1, F12 and Down went no further";
    const Dump dump = ParseDump(ReadFile(dir + "/d.json"));
    for (const std::string& row : dump.text) EXPECT_EQ(row.find("glimmox keys"), std::string::npos) << row;
}

TEST_F(WindowHostKeys, BreakStillBreaksWithTheHelpShown) {
    Start();
    ToMainMenu();
    Key("F1");
    ASSERT_TRUE(WaitUntil([&] { return BoxPixels() > 300000; }, 5s));
    Key("ctrl+c");
    EXPECT_EQ(Exit(5s), 255);
    const Dump dump = ParseDump(ReadFile(dir + "/d.json"));
    EXPECT_EQ(dump.Chars(1, dump.cursorRow - 1, 2), "^C");
}

TEST_F(WindowHostKeys, MusicKeySaysWhatItDidForAMomentAndTheTitleKeepsIt) {
    Start({"--audio=music.wav", "/NS"});
    ToMainMenu("y");
    EXPECT_EQ(WindowTitle(x.display, window), "glimmox - F1 help");
    const Picture menu = Shown();
    Key("F9");
    EXPECT_TRUE(
        WaitUntil([&] { return WindowTitle(x.display, window) == "glimmox - music off - F1 help"; }, 5s))
        << WindowTitle(x.display, window);
    ASSERT_TRUE(WaitUntil([&] { return BoxPixels() > 2000; }, 5s)) << "a notice";
    EXPECT_LT(BoxPixels(), 100000) << "a small one";
    Key("F12");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir + "/glimmox-001.png"); }, 5s));
    EXPECT_LT(CountColour(ReadPng(dir + "/glimmox-001.png"), BOX_BLUE), 100) << "not in the adapter's frame";
    EXPECT_TRUE(WaitUntil([&] { return LooksLike(menu); }, 5s)) << "the notice goes by itself";
    EXPECT_EQ(WindowTitle(x.display, window), "glimmox (glimmox-001.png) - music off - F1 help");
    Key("F9");
    EXPECT_TRUE(
        WaitUntil([&] { return WindowTitle(x.display, window).find("music off") == std::string::npos; }, 5s));
    EXPECT_TRUE(WaitUntil([&] { return BoxPixels() > 2000; }, 5s)) << "music on, said as well";
    Key("Escape");
    EXPECT_EQ(Exit(), 0);
}

}  // namespace
