#include "display/crunched.h"

#include "pc/host.h"

namespace display {
namespace {

constexpr int SCREEN_CELLS = 80 * 25;
constexpr int LINE_CELLS = 80;
constexpr uint8_t LAST_FOREGROUND_CODE = 15;
constexpr uint8_t LAST_BACKGROUND_CODE = 23;
constexpr uint8_t NEW_LINE_CODE = 24;
constexpr uint8_t BLANK_RUN_CODE = 25;
constexpr uint8_t CHAR_RUN_CODE = 26;
constexpr uint8_t BLINK_CODE = 27;
constexpr uint8_t FIRST_CHARACTER = 32;

struct Decoder {
    uint8_t* screen;
    uint8_t attribute = 0;
    long position;
    long lineStart;
};

// Cells beyond the screen are not written; decoding goes on.
void PutCells(Decoder& d, uint8_t ch, int count) {
    for (int i = 0; i < count; ++i, ++d.position) {
        if (d.position >= 0 && d.position < SCREEN_CELLS) {
            d.screen[d.position * 2] = ch;
            d.screen[d.position * 2 + 1] = d.attribute;
        }
    }
}

}  // namespace

void DrawCrunched(const uint8_t* data, uint16_t length, int startCell) {
    Decoder d{pc::VideoMemory(), 0, startCell, startCell};
    std::size_t at = 0;
    while (at < length) {
        const uint8_t code = data[at++];
        if (code <= LAST_FOREGROUND_CODE) {
            d.attribute = static_cast<uint8_t>((d.attribute & 0xF0) | code);
        } else if (code <= LAST_BACKGROUND_CODE) {
            d.attribute = static_cast<uint8_t>((d.attribute & 0x8F) | ((code - 16) << 4));
        } else if (code == NEW_LINE_CODE) {
            d.lineStart += LINE_CELLS;
            d.position = d.lineStart;
        } else if (code == BLANK_RUN_CODE) {
            if (at + 1 > length) break;
            PutCells(d, ' ', data[at++] + 1);
        } else if (code == CHAR_RUN_CODE) {
            if (at + 2 > length) break;
            const int count = data[at] + 1;
            PutCells(d, data[at + 1], count);
            at += 2;
        } else if (code == BLINK_CODE) {
            d.attribute ^= 0x80;
        } else if (code >= FIRST_CHARACTER) {
            PutCells(d, code, 1);
        }
    }
    pc::VideoMemoryChanged();
}

void DrawCrunched(const CrunchedScreen& screen) {
    DrawCrunched(screen.data, screen.length, 0);
}

}  // namespace display
