#include "pc/screen_print.h"

#include "pc/cp437.h"
#include "pc/device.h"
#include "pc/text_cells.h"

namespace pc {
namespace {

// A cell that shows nothing on a black background.
// Without colour only the characters count.
bool Empty(const TermCell& cell, uint32_t black, bool colour) {
    return IsBlank(cell.ch) && (!colour || cell.bg == black);
}

int LastFilledColumn(const TermCells& cells, int row, uint32_t black, bool colour) {
    for (int column = SCREEN_COLUMNS; column > 0; --column)
        if (!Empty(cells[row * SCREEN_COLUMNS + column - 1], black, colour)) return column;
    return 0;
}

void CellsOf(const TextDevice& device, const TermColours& colours, TermCells& cells) {
    BuildTermCells(device, BuildGlyphTable(device.font.data()), colours, true, cells);
}

}  // namespace

int RowsInUse(const TextDevice& device) {
    TermCells cells;
    CellsOf(device, TermColours{ColourDepth::TRUE_COLOUR}, cells);
    int rows = device.cursorColumn > 1 ? device.cursorRow : device.cursorRow - 1;
    for (int row = SCREEN_ROWS; row > rows; --row)
        if (LastFilledColumn(cells, row - 1, 0, true) > 0) return row;
    return rows;
}

std::string PrintableScreen(const TextDevice& device, bool colour, const TermColours& colours) {
    TermCells cells;
    CellsOf(device, colours, cells);
    const uint32_t black = TerminalColour(0, colours);
    std::string out;
    const int rows = RowsInUse(device);
    for (int row = 0; row < rows; ++row) {
        TermPen pen;  // each line starts from the terminal's own colours
        const int end = LastFilledColumn(cells, row, black, colour);
        for (int column = 0; column < end; ++column) {
            const TermCell& cell = cells[row * SCREEN_COLUMNS + column];
            if (colour) AppendPen(out, pen, cell, colours.depth);
            AppendUtf8(out, colour || !IsBlank(cell.ch) ? cell.ch : U' ');
        }
        if (colour && end > 0) out += "\x1B[0m";
        out += '\n';
    }
    return out;
}

std::string RowText(const TextDevice& device, int row) {
    std::string text;
    for (int c = 0; c < SCREEN_COLUMNS; ++c)
        AppendUtf8(text, CP437_TO_UNICODE[device.cells[row * ROW_BYTES + c * 2]]);
    return text;
}

std::string ScreenText(const TextDevice& device) {
    std::string text;
    for (int r = 0; r < SCREEN_ROWS; ++r) text += RowText(device, r) + "\n";
    return text;
}

}  // namespace pc
