// The program in a real xterm under Xvfb, as a new user starts it: xterm
// says TERM=xterm and no COLORTERM. The menu's highlighted entry must stand
// out from the others in the pixels xterm shows (a screenshot by import),
// and the title names the help key.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "pc/term_colour.h"
#include "support/x_support.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// Where a text stands on the main menu, from the headless run's screen.
struct Place {
    int column = -1, row = -1;  // 0-based cells
    int length = 0;
};

Place FindOnMenu(const Dump& menu, const std::string& text) {
    for (int row = 0; row < static_cast<int>(menu.text.size()); ++row)
        if (const std::size_t at = menu.text[row].find(text); at != std::string::npos) {
            int column = 0;  // UTF-8: count the characters before it
            for (std::size_t i = 0; i < at; ++i) column += (menu.text[row][i] & 0xC0) != 0x80;
            return {column, row, static_cast<int>(text.size())};
        }
    return {};
}

// The commonest colour of the cells' pixels other than the commonest one
// (the paper): the ink.
uint32_t InkOf(const Picture& shot, const Place& place, int cellWidth, int cellHeight) {
    std::map<uint32_t, int> counts;
    for (int y = place.row * cellHeight; y < (place.row + 1) * cellHeight; ++y)
        for (int x = place.column * cellWidth; x < (place.column + place.length) * cellWidth; ++x)
            ++counts[shot.At(x, y)];
    uint32_t paper = 0, ink = 0;
    int paperCount = -1, inkCount = -1;
    for (const auto& [colour, count] : counts)
        if (count > paperCount) paper = colour, paperCount = count;
    for (const auto& [colour, count] : counts)
        if (colour != paper && count > inkCount) ink = colour, inkCount = count;
    return ink;
}

class TerminalXterm : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        GLIMMOX_NEED_TOOL("Xvfb");
        GLIMMOX_NEED_TOOL("xterm");
        GLIMMOX_NEED_TOOL("import");
        dir = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        x = StartXvfb(1024, 768);
        ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    }
    void TearDown() override {
        StopXvfb(x);
        EndAllChildren();
        if (!dir.empty() && !HasFailure()) std::filesystem::remove_all(dir);
    }
    std::string dir;
    XServer x;
};

TEST_P(TerminalXterm, TheHighlightStandsOutInXtermsOwnColours) {
    const Dump menu = RunGlimmox({"--keys=n", "/NS"}).dump;
    const Place lit = FindOnMenu(menu, "introduction"), plain = FindOnMenu(menu, "articles");
    ASSERT_GE(lit.row, 0);
    ASSERT_GE(plain.row, 0);

    const std::string program = "echo $$ > pid; exec env -u COLORTERM TERM=xterm " + ProgramPath() +
                                " --display=terminal --keys=n --trace=t.txt " + GetParam() + " /NS";
    const std::string script =
        "cd " + ShellQuoted(dir) + "; sh -c " + ShellQuoted(program) + "; echo $? > status";
    const std::string xterm = "DISPLAY=" + x.display +
                              " LANG=C.UTF-8 xterm -geometry 80x25+0+0 -b 0 -bw 0 +sb " +
                              "-fn '-misc-fixed-medium-r-normal--13-*-*-*-c-70-iso10646-1' -e sh -c " +
                              ShellQuoted(script) + " > xterm.log 2>&1 &";
    Shell("cd " + ShellQuoted(dir) + " && " + xterm);
    unsigned long window = 0;
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindow(x.display, "glimmox")) != 0; }, 20s))
        << "the program never set xterm's title; " << ReadFile(dir + "/xterm.log");
    EXPECT_NE(WindowTitle(x.display, window).find("F1 help"), std::string::npos)
        << WindowTitle(x.display, window);

    // The menu, faded in and glowing: the same two inks in three shots.
    const std::string shot = dir + "/shot.png";
    int width = 0, height = 0, still = 0;
    uint32_t litInk = 0, plainInk = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            Shell("import -display " + x.display + " -window " + std::to_string(window) + " " +
                  ShellQuoted(shot));
            const Picture picture = ReadPng(shot);
            if (picture.width < 80 || picture.height < 25) return false;
            width = picture.width / 80, height = picture.height / 25;
            const uint32_t a = InkOf(picture, lit, width, height), b = InkOf(picture, plain, width, height);
            still = a == litInk && b == plainInk && a != b ? still + 1 : 0;
            litInk = a, plainInk = b;
            return still >= 2;
        },
        30s, 300ms))
        << "the menu never held still";
    EXPECT_GE(pc::ContrastRatio(litInk, plainInk), pc::LEGIBLE_CONTRAST)
        << std::hex << litInk << " against " << plainInk;

    Shell("kill -TERM $(cat " + ShellQuoted(dir + "/pid") + ")");
    std::string status;
    EXPECT_TRUE(WaitUntil([&] { return !(status = ReadFile(dir + "/status")).empty(); }, 10s));
    EXPECT_EQ(status, "143\n");
    EXPECT_NE(ReadFile(dir + "/t.txt").find("terminal answers: attributes yes"), std::string::npos)
        << "xterm answered nothing";
}

// xterm answers that it keeps direct colours; told to use 16, the program
// maps to the palette xterm reports (its 7 is E5E5E5, near white).
INSTANTIATE_TEST_SUITE_P(, TerminalXterm, ::testing::Values("", "--colors=16"), [](const auto& info) {
    return std::string(*info.param ? "SixteenColours" : "AsItComes");
});

}  // namespace
