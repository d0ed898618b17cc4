#include "platform/terminal/term_frame.h"

#include "pc/cp437.h"
#include "pc/device.h"

namespace platform {
using namespace pc;
namespace {

bool SameLook(const TermCell& a, const TermCell& b) {
    return a.ch == b.ch && a.bg == b.bg && (a.fg == b.fg || IsBlank(a.ch));
}

// Moves the terminal cursor from (atColumn, atRow), 0-based, -1 unknown.
void AppendMove(std::string& out, int atColumn, int atRow, int column, int row) {
    if (atRow == row && atColumn == column) return;
    if (atRow == row && atColumn >= 0 && column > atColumn) {
        const int n = column - atColumn;
        out += n == 1 ? std::string("\x1B[C") : "\x1B[" + std::to_string(n) + "C";
        return;
    }
    out += "\x1B[" + std::to_string(row + 1);
    if (column > 0) out += ";" + std::to_string(column + 1);
    out += "H";
}

std::string CursorTo(int column, int row) {
    return "\x1B[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

std::string ComposeFrame(TermScreen& shown, const TermCells& want, int cursorColumn, int cursorRow,
                         ColourDepth depth) {
    std::string body;
    int atColumn = -1, atRow = -1;
    const bool everything = !shown.valid;
    if (everything) {
        body += "\x1B[0m\x1B[H\x1B[2J";
        shown.pen = TermPen{};
        atColumn = atRow = 0;
    }
    for (int i = 0; i < SCREEN_COLUMNS * SCREEN_ROWS; ++i) {
        if (!everything && SameLook(shown.cells[i], want[i])) continue;
        const int row = i / SCREEN_COLUMNS, column = i % SCREEN_COLUMNS;
        AppendMove(body, atColumn, atRow, column, row);
        AppendPen(body, shown.pen, want[i], depth);
        AppendUtf8(body, want[i].ch);
        shown.cells[i] = want[i];
        atRow = row;
        atColumn = column + 1 < SCREEN_COLUMNS ? column + 1 : -1;  // autowrap is off: it stays put
    }
    shown.valid = true;
    const bool cursorMoved = cursorColumn != shown.cursorColumn || cursorRow != shown.cursorRow;
    shown.cursorColumn = cursorColumn;
    shown.cursorRow = cursorRow;
    if (body.empty()) return cursorMoved ? CursorTo(cursorColumn, cursorRow) : std::string();
    return "\x1B[?2026h\x1B[?25l" + body + CursorTo(cursorColumn, cursorRow) + "\x1B[?25h\x1B[?2026l";
}

}  // namespace platform
