#include "display/crunched.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/machine_fixture.h"

using namespace display;

namespace {

class CrunchedTest : public testing_support::MachineTest {
  protected:
    // Fills the screen with '.' in 0x07 so every write shows.
    void SetUp() override {
        MachineTest::SetUp();
        for (int i = 0; i < 4000; i += 2) {
            Device().cells[i] = '.';
            Device().cells[i + 1] = 0x07;
        }
    }
    void Draw(std::vector<uint8_t> bytes, int startCell = 0) {
        DrawCrunched(bytes.data(), static_cast<uint16_t>(bytes.size()), startCell);
    }
    int Written() {
        int count = 0;
        for (int i = 0; i < 4000; i += 2) count += Device().cells[i] != '.' || Device().cells[i + 1] != 0x07;
        return count;
    }
};

TEST_F(CrunchedTest, AttributeCodes) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint8_t attribute;
    };
    const std::vector<Case> cases = {
        {{15, 16, 'A'}, 0x0F},          // white on black
        {{23, 5, 'A'}, 0x75},           // magenta on light grey
        {{23, 5, 27, 'A'}, 0xF5},       // blink toggled on
        {{23, 5, 27, 27, 'A'}, 0x75},   // and off again
        {{23, 12, 27, 9, 'A'}, 0xF9},   // a foreground code keeps background and blink
        {{'A'}, 0x00},                  // every call starts black on black
        {{28, 29, 30, 31, 'A'}, 0x00},  // no effect
    };
    for (const auto& c : cases) {
        SetUp();
        Draw(c.bytes);
        EXPECT_EQ(CharAt(1, 1), 'A');
        EXPECT_EQ(AttrAt(1, 1), c.attribute);
        EXPECT_EQ(Written(), 1);
    }
}

TEST_F(CrunchedTest, RunsCoverCountPlusOneCells) {
    Draw({25, 0});
    EXPECT_EQ(Written(), 1);
    SetUp();
    Draw({15, 25, 255});
    EXPECT_EQ(Written(), 256);
    EXPECT_EQ(CharAt(16, 4), ' ');
    EXPECT_EQ(CharAt(17, 4), '.');
    SetUp();
    Draw({26, 2, 24});  // character 24 is drawn, not a new line
    EXPECT_EQ(Written(), 3);
    EXPECT_EQ(CharAt(3, 1), 24);
}

TEST_F(CrunchedTest, NewLinesReturnToTheStartColumnOfTheNextRow) {
    Draw({'a', 24, 'b'}, (3 - 1) * 80 + (10 - 1));
    EXPECT_EQ(CharAt(10, 3), 'a');
    EXPECT_EQ(CharAt(10, 4), 'b');
}

TEST_F(CrunchedTest, ALongLineRunsOverAndTheNextLineOverwritesIt) {
    std::vector<uint8_t> bytes(81, 'q');
    bytes.push_back(24);
    bytes.push_back('X');
    Draw(bytes);
    EXPECT_EQ(CharAt(80, 1), 'q');
    EXPECT_EQ(CharAt(1, 2), 'X');
}

TEST_F(CrunchedTest, CellsBeyondRowTwentyFiveAreNotWritten) {
    std::vector<uint8_t> bytes(24, 24);
    bytes.push_back('y');
    bytes.push_back(24);
    bytes.push_back('z');
    Draw(bytes);
    EXPECT_EQ(CharAt(1, 25), 'y');
    EXPECT_EQ(Written(), 1);
}

TEST_F(CrunchedTest, LengthLimitsDecodingIncludingCutRuns) {
    Draw({});
    EXPECT_EQ(Written(), 0);
    const std::vector<uint8_t> data = {'a', 'b', 26, 5};
    DrawCrunched(data.data(), 2, 0);
    EXPECT_EQ(Written(), 2);
    SetUp();
    DrawCrunched(data.data(), 4, 0);  // the run lacks its character byte: decoding ends
    EXPECT_EQ(Written(), 2);
}

TEST_F(CrunchedTest, LeavesCursorAndTextAttributeAlone) {
    MoveCursor(7, 8);
    SetForeground(3);
    Draw({15, 20, 'Q', 'R'});
    EXPECT_EQ(CursorColumn(), 7);
    EXPECT_EQ(CursorRow(), 8);
    EXPECT_EQ(TextAttribute() & 0x0F, 3);
}

// Random bytes from the screen's last cell on: decoding only moves forward,
// so at most that cell changes; nothing past the screen's memory is written
// (AddressSanitizer watches) and the cursor and pen stay.
TEST_F(CrunchedTest, AnyBytesDecodeWithoutHarm) {
    std::vector<uint8_t> bytes;
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245 + 12345;
        bytes.push_back(static_cast<uint8_t>(seed >> 16));
    }
    MoveCursor(7, 8);
    SetForeground(3);
    const auto before = Device().cells;
    DrawCrunched(bytes.data(), 20000, 1999);
    EXPECT_EQ(CursorColumn(), 7);
    EXPECT_EQ(CursorRow(), 8);
    EXPECT_EQ(TextAttribute() & 0x0F, 3);
    int changedBeforeStart = 0;
    for (int i = 0; i < 1999 * 2; ++i) changedBeforeStart += Device().cells[i] != before[i];
    EXPECT_EQ(changedBeforeStart, 0);
    EXPECT_LE(Written(), 1);
}

}  // namespace
