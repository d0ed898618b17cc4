/*
 * Prints the screen as text lines. Both public functions build their cells through CellsOf, with
 * blinking characters in their visible phase, and PrintableScreen asks RowsInUse how many rows to
 * write.
 */
#include "host/terminal/screen_print.h"

#include "host/cp437.h"
#include "host/device.h"
#include "host/terminal/term_frame.h"

namespace host {
namespace {

// A cell that shows nothing on a black background.
// Without colour only the characters count.
bool Empty(const TermCell& cell, uint32_t black, bool colour) {
    return IsBlank(cell.ch) && (!colour || cell.bg == black);
}

// The result is a column counted from 1, or 0 for an empty row, so it serves the caller directly
// as an exclusive end.
int LastFilledColumn(const TermCells& cells, int row, uint32_t black, bool colour) {
    for (int column = SCREEN_COLUMNS; column > 0; --column)
        if (!Empty(cells[row * SCREEN_COLUMNS + column - 1], black, colour)) return column;
    return 0;
}

void CellsOf(const TextDevice& device, ColourDepth depth, TermCells& cells) {
    BuildTermCells(device, BuildGlyphTable(device.font.data()), depth, true, cells);
}

}  // namespace

int RowsInUse(const TextDevice& device) {
    TermCells cells;
    CellsOf(device, ColourDepth::TRUE_COLOUR, cells);
    int rows = device.cursorColumn > 1 ? device.cursorRow : device.cursorRow - 1;
    // Searches upwards from the bottom and stops at the cursor's limit. Backgrounds count here
    // even when the text is printed without colour, so a row that is only coloured becomes an
    // empty line there.
    for (int row = SCREEN_ROWS; row > rows; --row)
        if (LastFilledColumn(cells, row - 1, 0, true) > 0) return row;
    return rows;
}

std::string PrintableScreen(const TextDevice& device, bool colour, ColourDepth depth) {
    TermCells cells;
    CellsOf(device, depth, cells);
    const uint32_t black = TerminalColour(0, depth);
    std::string out;
    const int rows = RowsInUse(device);
    for (int row = 0; row < rows; ++row) {
        TermScreen pen;  // each line starts from the terminal's own colours
        const int end = LastFilledColumn(cells, row, black, colour);
        for (int column = 0; column < end; ++column) {
            const TermCell& cell = cells[row * SCREEN_COLUMNS + column];
            if (colour) {
                std::string parameters;
                // A blank shows no ink, so its foreground is neither sent nor noted in the pen;
                // the next visible character compares against the colour last sent.
                if (!IsBlank(cell.ch) && cell.fg != pen.penFg)
                    AppendColourParameters(parameters, cell.fg, false, depth);
                if (cell.bg != pen.penBg) {
                    if (!parameters.empty()) parameters += ';';
                    AppendColourParameters(parameters, cell.bg, true, depth);
                }
                if (!parameters.empty()) out += "\x1B[" + parameters + "m";
                if (!IsBlank(cell.ch)) pen.penFg = cell.fg;
                pen.penBg = cell.bg;
            }
            AppendUtf8(out, colour || !IsBlank(cell.ch) ? cell.ch : U' ');
        }
        // Resets before the line feed so that a background does not run on past the text, and to
        // match the fresh pen of the next row.
        if (colour && end > 0) out += "\x1B[0m";
        out += '\n';
    }
    return out;
}

}  // namespace host
