/*
 * Checks text output, keys and waits against the test machine, whose screen is an array of
 * character and attribute byte pairs and whose clock is virtual. The tests prepare cells, the
 * cursor or typed keys, call the console, then read the result back from the device. InitConsole
 * takes its attribute from the cell under the cursor, so a test that needs a certain start colour
 * must write that cell before calling it. Columns and rows count from 1, up to 80 and 25.
 */
#include "display/console.h"

#include <gtest/gtest.h>

#include "pc/host.h"
#include "support/machine_fixture.h"

using namespace display;

namespace {

class ConsoleTest : public testing_support::MachineTest {};

TEST_F(ConsoleTest, SetForegroundKeepsBackgroundAndSetsBlinkAboveFifteen) {
    struct Case {
        uint8_t start, colour, expected;
    };
    // 0x1F with 7 keeps background 1 and gives 0x17; 18 is 16 + 2, so colour 2 with the blink bit,
    // 0x82. A colour below 16 clears blink: 0xF4 with 0x0C becomes 0x7C.
    for (const Case c :
         {Case{0x1F, 7, 0x17}, Case{0x07, 18, 0x82}, Case{0x82, 2, 0x02}, Case{0xF4, 0x0C, 0x7C}}) {
        pc::TheMachine().device.cells[1] = c.start;
        InitConsole();
        SetForeground(c.colour);
        EXPECT_EQ(TextAttribute(), c.expected) << int(c.start) << " + " << int(c.colour);
    }
}

TEST_F(ConsoleTest, StartAttributeIsTheCellUnderTheCursorWithoutBlink) {
    pc::SetCursorPosition(5, 3);
    // The attribute is the second byte of the cell; 0x9E without its top bit is 0x1E.
    Device().cells[CellOffset(5, 3) + 1] = 0x9E;
    InitConsole();
    EXPECT_EQ(StartAttribute(), 0x1E);
    EXPECT_EQ(CursorColumn(), 5);
    EXPECT_EQ(CursorRow(), 3);
}

TEST_F(ConsoleTest, MoveCursorOutsideTheScreenChangesNothing) {
    MoveCursor(10, 5);
    // Each pair is one step outside the screen in a single direction, with the other coordinate
    // valid.
    for (auto [c, r] : {std::pair{81, 1}, {1, 0}, {0, 1}, {1, 26}}) {
        MoveCursor(static_cast<uint8_t>(c), static_cast<uint8_t>(r));
        EXPECT_EQ(CursorColumn(), 10);
        EXPECT_EQ(CursorRow(), 5);
    }
    EXPECT_EQ(Device().cursorColumn, 10);
}

TEST_F(ConsoleTest, EightyCharactersFillARowAndLeaveTheCursorBelow) {
    MoveCursor(1, 12);
    // The cursor wraps as soon as column 80 is written, so the EndLine below moves on from row 13
    // and leaves that row empty.
    WriteText(std::string(80, 'x'));
    EXPECT_EQ(CharAt(80, 12), 'x');
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 13);
    EndLine();
    EXPECT_EQ(CursorRow(), 14);
}

TEST_F(ConsoleTest, LastCellScrollsTheScreenUp) {
    SetForeground(0x0E);
    MoveCursor(1, 2);
    WriteText("top");
    MoveCursor(80, 25);
    WriteChar('Z');
    // The Z was written in row 25; the wrap after it scrolled the screen, so it now stands in row
    // 24.
    EXPECT_EQ(CharAt(80, 24), 'Z');
    EXPECT_EQ(CharAt(1, 1), 't');  // row 2 moved up
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(CharAt(c, 25), ' ');
        EXPECT_EQ(AttrAt(c, 25), 0x0E);
    }
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 25);
}

TEST_F(ConsoleTest, ControlCharacters) {
    MoveCursor(5, 3);
    WriteText(std::string("a\tb\nc\bd\re\a", 10));
    // tab is a glyph; LF goes down without returning; BS steps back; CR returns
    EXPECT_EQ(CharAt(5, 3), 'a');
    EXPECT_EQ(CharAt(6, 3), 9);
    EXPECT_EQ(CharAt(7, 3), 'b');
    EXPECT_EQ(CharAt(8, 4), 'd');  // 'c' at (8,4), backspace, 'd' over it
    EXPECT_EQ(CharAt(1, 4), 'e');
    EXPECT_EQ(CursorColumn(), 2);  // the bell does not move the cursor
    EXPECT_EQ(CursorRow(), 4);
}

TEST_F(ConsoleTest, WriteNumber) {
    for (auto [value, text] : {std::pair{0, "0"}, {15, "15"}, {-3, "-3"}, {2147483647, "2147483647"}}) {
        ClearScreen();
        WriteNumber(value);
        std::string shown;
        // ClearScreen left blanks behind the number, so the first blank ends it.
        for (int c = 1; CharAt(c, 1) != ' '; ++c) shown += static_cast<char>(CharAt(c, 1));
        EXPECT_EQ(shown, text);
    }
}

TEST_F(ConsoleTest, ClearScreenUsesTheTextAttribute) {
    Device().cells[1] = 0x17;  // blue background under the cursor at start
    InitConsole();
    SetForeground(7);
    MoveCursor(40, 10);
    ClearScreen();
    EXPECT_EQ(AttrAt(1, 1), 0x17);
    EXPECT_EQ(AttrAt(80, 25), 0x17);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 1);
}

TEST_F(ConsoleTest, ExtendedKeysArriveAsZeroThenScanCode) {
    Type(0, 72);  // Up arrow
    // The scan code 0x23 is not delivered because the character is not zero. 'H' is 72 like the Up
    // arrow's scan code, so only the zero before it tells the two apart.
    Type('H', 0x23);
    EXPECT_EQ(GetKey(), 0);
    EXPECT_TRUE(KeyAvailable());  // the scan code is pending
    EXPECT_EQ(GetKey(), 72);
    EXPECT_EQ(GetKey(), 72);  // a capital H has the same code
    EXPECT_FALSE(KeyAvailable());
}

TEST_F(ConsoleTest, KeyAvailableTakesNothing) {
    Type('a', 0x1E);
    EXPECT_TRUE(KeyAvailable());
    EXPECT_TRUE(KeyAvailable());
    EXPECT_EQ(GetKey(), 'a');
}

TEST_F(ConsoleTest, WaitsAdvanceTheVirtualClockExactly) {
    const auto before = pc::ClockMs(pc::TheMachine().clock);
    WaitMilliseconds(0);
    EXPECT_EQ(pc::ClockMs(pc::TheMachine().clock), before);
    WaitMilliseconds(65);
    EXPECT_EQ(pc::ClockMs(pc::TheMachine().clock), before + 65);
}

TEST_F(ConsoleTest, ResetTextModeRestoresTheAdapterAndStartAttribute) {
    Device().cells[1] = 0x1F;
    InitConsole();
    SetForeground(4);
    MoveCursor(30, 9);
    WriteText("junk");
    // The cell width and a palette byte are spoiled on purpose, so that the reset has something to
    // restore.
    Device().cellWidth = 8;
    Device().dac[3] = 63;
    ResetTextMode();
    EXPECT_EQ(TextAttribute(), 0x1F);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(CursorRow(), 1);
    EXPECT_EQ(CharAt(30, 9), ' ');
    EXPECT_EQ(Device().cellWidth, 9);
    EXPECT_EQ(Device().dac, pc::VGA_DEFAULT_DAC);
}

}  // namespace
