#include "display/console.h"

#include <cstring>
#include <string>

#include "pc/host.h"

namespace display {
namespace {

constexpr uint8_t BELL = 7;
constexpr uint8_t BACKSPACE = 8;
constexpr uint8_t LINE_FEED = 10;
constexpr uint8_t CARRIAGE_RETURN = 13;

struct ConsoleState {
    uint8_t textAttribute = 0x07;
    uint8_t startAttribute = 0x07;
    int column = 1;
    int row = 1;
    bool scanPending = false;
    uint8_t pendingScan = 0;
};

ConsoleState console;

void ShowCursor() {
    pc::SetCursorPosition(console.column, console.row);
}

void SetAttribute(uint8_t attribute) {
    console.textAttribute = attribute;
    pc::NoteTextAttribute(attribute);
}

void ScrollUp() {
    uint8_t* screen = pc::VideoMemory();
    std::memmove(screen, screen + ROW_BYTES, (SCREEN_ROWS - 1) * ROW_BYTES);
    uint8_t* last = screen + (SCREEN_ROWS - 1) * ROW_BYTES;
    for (int c = 0; c < SCREEN_COLUMNS; ++c) {
        last[c * 2] = ' ';
        last[c * 2 + 1] = console.textAttribute;
    }
}

void LineFeed() {
    if (console.row < SCREEN_ROWS)
        ++console.row;
    else
        ScrollUp();
}

void PutChar(uint8_t ch) {
    switch (ch) {
    case BELL:
        pc::Beep();
        return;
    case BACKSPACE:
        if (console.column > 1) --console.column;
        return;
    case LINE_FEED:
        LineFeed();
        return;
    case CARRIAGE_RETURN:
        console.column = 1;
        return;
    default: {
        uint8_t* cell = pc::VideoMemory() + CellOffset(console.column, console.row);
        cell[0] = ch;
        cell[1] = console.textAttribute;
        if (++console.column > SCREEN_COLUMNS) {
            console.column = 1;
            LineFeed();
        }
    }
    }
}

// A break request ends the program: the console notices it here.
void CheckBreak() {
    if (!pc::BreakRequested()) return;
    pc::FlushKeys();
    PutChar('^');
    PutChar('C');
    PutChar(CARRIAGE_RETURN);
    PutChar(LINE_FEED);
    ShowCursor();
    pc::VideoMemoryChanged();
    pc::Terminate(255);
}

void WriteDone() {
    ShowCursor();
    pc::VideoMemoryChanged();
    CheckBreak();
}

}  // namespace

uint8_t* TextScreen() {
    return pc::VideoMemory();
}

void InitConsole() {
    pc::GetCursorPosition(console.column, console.row);
    console.startAttribute = pc::VideoMemory()[CellOffset(console.column, console.row) + 1] & 0x7F;
    console.scanPending = false;
    SetAttribute(console.startAttribute);
}

uint8_t TextAttribute() {
    return console.textAttribute;
}

uint8_t StartAttribute() {
    return console.startAttribute;
}

int CursorColumn() {
    return console.column;
}

int CursorRow() {
    return console.row;
}

void ClearScreen() {
    uint8_t* screen = pc::VideoMemory();
    for (int i = 0; i < SCREEN_COLUMNS * SCREEN_ROWS; ++i) {
        screen[i * 2] = ' ';
        screen[i * 2 + 1] = console.textAttribute;
    }
    console.column = 1;
    console.row = 1;
    WriteDone();
}

void ResetTextMode() {
    pc::SetTextMode();
    console.column = 1;
    console.row = 1;
    SetAttribute(console.startAttribute);
    ShowCursor();
}

void MoveCursor(uint8_t column, uint8_t row) {
    if (column < 1 || column > SCREEN_COLUMNS || row < 1 || row > SCREEN_ROWS) return;
    console.column = column;
    console.row = row;
    ShowCursor();
}

void SetForeground(uint8_t colour) {
    uint8_t attribute = static_cast<uint8_t>((console.textAttribute & 0x70) | (colour & 0x0F));
    if (colour > 15) attribute |= 0x80;
    SetAttribute(attribute);
}

void WriteText(std::string_view text) {
    for (char ch : text) PutChar(static_cast<uint8_t>(ch));
    WriteDone();
}

void WriteChar(uint8_t ch) {
    PutChar(ch);
    WriteDone();
}

void WriteNumber(int32_t value) {
    WriteText(std::to_string(value));
}

void EndLine() {
    PutChar(CARRIAGE_RETURN);
    PutChar(LINE_FEED);
    WriteDone();
}

void WaitMilliseconds(uint16_t ms) {
    pc::WaitMilliseconds(ms);
}

uint8_t GetKey() {
    CheckBreak();
    if (console.scanPending) {
        console.scanPending = false;
        pc::NoteKeyCode(console.pendingScan);
        return console.pendingScan;
    }
    const pc::KeyPress key = pc::ReadKey();
    CheckBreak();
    if (key.charCode == 0) {
        console.scanPending = true;
        console.pendingScan = key.scanCode;
    }
    pc::NoteKeyCode(key.charCode);
    return key.charCode;
}

bool KeyAvailable() {
    if (console.scanPending) return true;
    const bool waiting = pc::KeyWaiting();
    CheckBreak();
    return waiting;
}

void ScreenWritten() {
    pc::VideoMemoryChanged();
}

}  // namespace display
