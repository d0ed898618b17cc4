#include <gtest/gtest.h>

#include <cstring>

#include "display/vga_setup.h"
#include "pc/render.h"
#include "support/machine_fixture.h"

using namespace display;

namespace {

class VgaTest : public testing_support::MachineTest {
  protected:
    // Renders the device and tells which pixels of a scan line are lit
    // (foreground) in row 1.
    std::string ScanLine(int line, int pixels) {
        std::vector<uint32_t> frame;
        pc::RenderDevice(Device(), frame, true, false);
        std::string lit;
        const int width = pc::FrameWidth(Device().cellWidth);
        for (int x = 0; x < pixels; ++x) lit += frame[line * width + x] != 0 ? '#' : '.';
        return lit;
    }
    void Put(std::initializer_list<uint8_t> codes) {
        int column = 1;
        for (uint8_t code : codes) {
            Device().cells[CellOffset(column, 1)] = code;
            Device().cells[CellOffset(column++, 1) + 1] = 0x07;
        }
    }
};

TEST_F(VgaTest, GaugeLineRunsUnbrokenAcrossEightDotCells) {
    LoadGaugeGlyphs();
    SetEightDotCells();
    ASSERT_EQ(Device().cellWidth, 8);
    Put({182, 183, 183, 184});
    // From the last pixel of 182 to the first of 184.
    EXPECT_EQ(ScanLine(7, 32), std::string(7, '.') + std::string(18, '#') + std::string(7, '.'));
    EXPECT_EQ(ScanLine(3, 32), std::string(8, '.') + ".##..##..##..##." + std::string(8, '.'));
    EXPECT_EQ(ScanLine(6, 32), std::string(32, '.'));  // the gap above the crossing line
    Put({182, 183, 184, 32});
    EXPECT_EQ(ScanLine(7, 32), std::string(7, '.') + std::string(10, '#') + std::string(15, '.'));
}

TEST_F(VgaTest, NinthColumnRepeatsOnlyForLineGraphics) {
    Put({196, 183});                         // a line-graphics code, then a gauge code position
    EXPECT_EQ(ScanLine(7, 9), "#########");  // 196's line reaches the ninth column
    LoadGaugeGlyphs();
    Put({183, 183});
    EXPECT_EQ(ScanLine(7, 18), "########.########.");  // 9-dot cells break the gauge line
}

TEST_F(VgaTest, OnlyTheFiveCodesChange) {
    const auto before = Device().font;
    LoadGaugeGlyphs();
    for (int code = 0; code < 256; ++code) {
        const bool changed = !std::equal(before.begin() + code * 16, before.begin() + code * 16 + 16,
                                         Device().font.begin() + code * 16);
        EXPECT_EQ(changed, code >= 180 && code <= 184) << code;
    }
    ResetTextMode();
    EXPECT_EQ(Device().font, before);
    EXPECT_EQ(Device().cellWidth, 9);
}

TEST_F(VgaTest, EightDotCellsKeepTheClockingModesOtherBits) {
    Device().sequencer[1] = 0x21;  // already 8-dot, screen-off bit set
    SetEightDotCells();
    EXPECT_EQ(Device().sequencer[1], 0x21);
    EXPECT_EQ(Device().miscOutput, 0x63);
    Device().sequencer[1] = 0x08;
    SetEightDotCells();
    EXPECT_EQ(Device().sequencer[1], 0x09);
}

}  // namespace

// The web presenter hands its frame to the canvas as it stands in memory.
TEST_F(VgaTest, CanvasOrderIsRedGreenBlueOpaqueInMemory) {
    Device().cells[CellOffset(1, 1)] = 219;  // full block: foreground only
    Device().cells[CellOffset(2, 1)] = ' ';  // background only
    Device().cells[CellOffset(1, 1) + 1] = Device().cells[CellOffset(2, 1) + 1] = 0x34;  // red on cyan
    pc::CellView view;
    view.cells = Device().cells.data();
    view.rows = 1;
    view.font = Device().font.data();
    view.dac = Device().dac.data();
    view.canvasOrder = true;
    std::vector<uint32_t> row(pc::FrameWidth(9) * 16);
    pc::RenderCells(view, row.data());
    uint8_t bytes[8];
    std::memcpy(bytes, &row[0], 4);
    std::memcpy(bytes + 4, &row[9], 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8),
              (std::vector<uint8_t>{170, 0, 0, 255, 0, 170, 170, 255}));
}

// Rows of one colour are filled rather than drawn: the picture must be the
// same as dot by dot, including the cursor, hidden blinking ink and a cell
// whose paper differs.
TEST_F(VgaTest, RowsOfOneColourShowWhatTheirCellsHold) {
    constexpr uint32_t BLUE = 0x0000AA, RED = 0xAA0000, WHITE = 0xAAAAAA, YELLOW = 0xFFFF55;
    struct Case {
        const char* name;
        uint8_t code, attr;
        bool blinkVisible;
        int cursorColumn;     // 0: none
        int oddColumn;        // 1-based cell given red paper; 0: none
        uint32_t paper, ink;  // what cells other than the cursor's and the odd one show
    };
    const Case cases[] = {
        {"blank", ' ', 0x17, true, 0, 0, BLUE, BLUE},
        {"ink on its own paper", 219, 0x11, true, 0, 0, BLUE, BLUE},
        {"blinking ink hidden", 219, 0x9E, false, 0, 0, BLUE, BLUE},
        {"blinking ink shown", 219, 0x9E, true, 0, 0, BLUE, YELLOW},
        {"the cursor", ' ', 0x17, true, 40, 0, BLUE, BLUE},
        {"one cell's paper", ' ', 0x17, true, 0, 80, BLUE, BLUE},
    };
    for (const Case& c : cases) {
        for (int column = 1; column <= 80; ++column) {
            Device().cells[CellOffset(column, 1)] = c.code;
            Device().cells[CellOffset(column, 1) + 1] = column == c.oddColumn ? 0x47 : c.attr;
        }
        pc::CellView view;
        view.cells = Device().cells.data();
        view.rows = 1;
        view.font = Device().font.data();
        view.dac = Device().dac.data();
        view.blinkVisible = c.blinkVisible;
        view.cursorColumn = c.cursorColumn;
        view.cursorRow = c.cursorColumn ? 1 : 0;
        std::vector<uint32_t> row(pc::FrameWidth(9) * 16, 0x123456);
        pc::RenderCells(view, row.data());
        int wrong = 0;
        for (int line = 0; line < 16; ++line)
            for (int x = 0; x < pc::FrameWidth(9); ++x) {
                const int column = x / 9 + 1;
                uint32_t expected = c.code == 219 && c.ink != c.paper ? c.ink : c.paper;
                if (column == c.oddColumn) expected = RED;
                if (column == c.cursorColumn && (line == 13 || line == 14)) expected = WHITE;
                wrong += row[line * pc::FrameWidth(9) + x] != expected;
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}
