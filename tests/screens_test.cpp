// Rules every built-in picture must keep, checked on the built data, so a
// redrawn picture can never break a menu or an overlay.
#include "assets/screens.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "display/crunched.h"
#include "support/machine_fixture.h"

using display::CrunchedScreen;

namespace {

struct Built {
    const char* name;
    const CrunchedScreen& screen;
    uint16_t length;
    int firstRow, lastRow, lastColumn;
};

const Built BUILT[] = {
    {"IntroScreen", assets::IntroScreen, 1923, 1, 24, 79},
    {"MenuScreen", assets::MenuScreen, 1795, 1, 23, 79},
    {"ExitScreen", assets::ExitScreen, 1331, 1, 16, 80},
    {"MusicPromptScreen", assets::MusicPromptScreen, 623, 1, 23, 29},
    {"PromptFrameA", assets::PromptFrameA, 147, 6, 7, 17},
    {"PromptFrameB", assets::PromptFrameB, 160, 5, 7, 18},
    {"PromptFrameC", assets::PromptFrameC, 297, 13, 19, 29},
    {"PromptFrameD", assets::PromptFrameD, 238, 13, 16, 29},
    {"ViewerFooter", assets::ViewerFooter, 155, 1, 23, 79},
};

class ScreensTest : public testing_support::MachineTest {
  protected:
    // Decodes onto a screen of sentinel cells; returns which cells changed.
    std::set<std::pair<int, int>> WrittenCells(const CrunchedScreen& screen) {
        for (int i = 0; i < 4000; i += 2) {
            Device().cells[i] = 0;
            Device().cells[i + 1] = 0xFF;
        }
        display::DrawCrunched(screen);
        std::set<std::pair<int, int>> cells;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                if (CharAt(c, r) != 0 || AttrAt(c, r) != 0xFF) cells.insert({c, r});
        return cells;
    }
};

TEST_F(ScreensTest, EveryScreenKeepsTheFormatRules) {
    for (const Built& b : BUILT) {
        SCOPED_TRACE(b.name);
        const CrunchedScreen& s = b.screen;
        ASSERT_EQ(s.length, b.length);
        EXPECT_TRUE(s.data[0] == 15 || s.data[0] == 8);
        EXPECT_EQ(s.data[1], 16);
        int newLines = 0, lineCells = 0, longest = 0;
        for (std::size_t i = 0; i < s.length; ++i) {
            const uint8_t code = s.data[i];
            EXPECT_FALSE(code >= 27 && code <= 31) << "at " << i;
            if (code == 24) {
                ++newLines;
                lineCells = 0;
            } else if (code == 25) {
                lineCells += s.data[++i] + 1;
            } else if (code == 26) {
                lineCells += s.data[i + 1] + 1;
                const uint8_t ch = s.data[i + 2];
                EXPECT_TRUE(ch == 32 || ch == 196 || ch == 219 || ch == 220 || ch == 223) << int(ch);
                i += 2;
            } else if (code >= 32) {
                ++lineCells;
            }
            longest = std::max(longest, lineCells);
        }
        EXPECT_EQ(newLines, 100);
        EXPECT_LE(longest, 80);
    }
}

TEST_F(ScreensTest, EveryScreenWritesExactlyItsArea) {
    for (const Built& b : BUILT) {
        SCOPED_TRACE(b.name);
        const auto cells = WrittenCells(b.screen);
        int minRow = 99, maxRow = 0, maxColumn = 0;
        for (auto [c, r] : cells) {
            minRow = std::min(minRow, r);
            maxRow = std::max(maxRow, r);
            maxColumn = std::max(maxColumn, c);
            EXPECT_EQ(cells.count({1, r}), 1u) << "row " << r << " starts at column 1";
        }
        EXPECT_EQ(minRow, b.firstRow);
        EXPECT_EQ(maxRow, b.lastRow);
        EXPECT_EQ(maxColumn, b.lastColumn);
    }
}

TEST_F(ScreensTest, FullScreensCoverEveryCellOfTheirArea) {
    for (const Built& b : {BUILT[0], BUILT[1], BUILT[2]}) {
        SCOPED_TRACE(b.name);
        const auto cells = WrittenCells(b.screen);
        EXPECT_EQ(cells.size(), static_cast<std::size_t>((b.lastRow - b.firstRow + 1) * b.lastColumn));
    }
}

TEST_F(ScreensTest, OverlaysWriteExactlyThePromptPicturesCellsOfTheirRows) {
    const auto picture = WrittenCells(assets::MusicPromptScreen);
    for (const Built& b : {BUILT[4], BUILT[5], BUILT[6], BUILT[7]}) {
        SCOPED_TRACE(b.name);
        const auto overlay = WrittenCells(b.screen);
        std::set<std::pair<int, int>> expected;
        for (auto cell : picture)
            if (cell.second >= b.firstRow && cell.second <= b.lastRow) expected.insert(cell);
        EXPECT_EQ(overlay, expected);
    }
}

TEST_F(ScreensTest, MenuScreenLayout) {
    WrittenCells(assets::MenuScreen);
    const char* entries[] = {"introduction", "articles",  "reviews",
                             "the top ten",  "configure", "exit glimmox"};
    std::set<std::pair<int, int>> entryCells;
    for (int k = 0; k < 6; ++k) {
        const std::string text = entries[k];
        for (std::size_t i = 0; i < text.size(); ++i) {
            EXPECT_EQ(CharAt(60 + static_cast<int>(i), 15 + k), static_cast<uint8_t>(text[i])) << text;
            EXPECT_EQ(AttrAt(60 + static_cast<int>(i), 15 + k), 0x01) << text;
            entryCells.insert({60 + static_cast<int>(i), 15 + k});
        }
    }
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            const uint8_t attr = AttrAt(c, r);
            if (attr == 0xFF && CharAt(c, r) == 0) continue;  // not written
            EXPECT_EQ((attr & 0x0F) == 1, entryCells.count({c, r}) == 1) << c << "," << r;
            EXPECT_NE(attr & 0x0F, 2) << c << "," << r;
            EXPECT_NE((attr >> 4) & 7, 1) << c << "," << r;
            EXPECT_NE((attr >> 4) & 7, 2) << c << "," << r;
        }
    const std::string title = "   m a i n   m e n u      ";
    for (int i = 0; i < 25; ++i) {  // column 80 lies outside the picture
        EXPECT_EQ(CharAt(55 + i, 12), static_cast<uint8_t>(title[i])) << 55 + i;
        if (title[i] != ' ') {
            EXPECT_EQ(AttrAt(55 + i, 12) & 0x0F, 11);
        }
    }
    const std::string name = "g l i m m o x";
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(CharAt(60 + i, 11), static_cast<uint8_t>(name[i]));
        if (name[i] != ' ') {
            EXPECT_EQ(AttrAt(60 + i, 11) & 0x0F, 11);
        }
    }
}

TEST_F(ScreensTest, PicturesShownWithTheGaugeGlyphsAvoidTheirCodes) {
    for (const Built& b : {BUILT[0], BUILT[1], BUILT[8]}) {
        SCOPED_TRACE(b.name);
        for (auto [c, r] : WrittenCells(b.screen)) EXPECT_FALSE(CharAt(c, r) >= 180 && CharAt(c, r) <= 184);
    }
}

TEST_F(ScreensTest, ViewerFooterLabels) {
    WrittenCells(assets::ViewerFooter);
    for (int r = 2; r <= 20; ++r) EXPECT_EQ(AttrAt(1, r), 0xFF) << "row " << r << " must stay unwritten";
    auto text = [&](int column, int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>(CharAt(column + i, 22));
        return s;
    };
    EXPECT_EQ(text(9, 7), "title (");
    EXPECT_EQ(text(16, 20), std::string(20, ' '));
    EXPECT_EQ(text(36, 1), ")");
    EXPECT_EQ(text(39, 12), "written by (");
    EXPECT_EQ(text(51, 20), std::string(20, ' '));
    EXPECT_EQ(text(71, 1), ")");
}

}  // namespace
