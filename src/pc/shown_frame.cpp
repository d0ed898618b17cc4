/*
 * Finds the part of the screen to redraw by comparing the device with a stored copy of what was
 * last drawn. ChangedCells gathers the differences in one bounding box. After drawing it, a caller
 * stores the new state with RememberCells, passing the same phases, or the next comparison starts
 * from the wrong picture.
 */
#include "pc/shown_frame.h"

#include <algorithm>

#include "pc/device.h"

namespace pc {

void CellBox::Add(int column, int row) {
    column0 = std::min(column0, column);
    row0 = std::min(row0, row);
    column1 = std::max(column1, column + 1);
    row1 = std::max(row1, row + 1);
}

void CellBox::Add(const CellBox& other) {
    // A fresh box has its corners at 80, 25 and -1, -1, and adding those would stretch this one
    // past the screen.
    if (other.Empty()) return;
    Add(other.column0, other.row0);
    Add(other.column1 - 1, other.row1 - 1);
}

CellBox ChangedCells(const TextDevice& device, const ShownCells& shown, bool cursorOn, bool blinkOn) {
    CellBox box;
    if (!shown.valid || shown.cellWidth != device.cellWidth || shown.font != device.font) {
        box.Add(0, 0);
        box.Add(SCREEN_COLUMNS - 1, SCREEN_ROWS - 1);
        return box;
    }
    const bool blinkTurned = blinkOn != shown.blinkOn;
    // A palette step leaves the cells alone: one compare of the whole screen.
    if (blinkTurned || device.cells != shown.cells)
        for (int i = 0; i < SCREEN_COLUMNS * SCREEN_ROWS; ++i) {
            const uint8_t code = device.cells[i * 2], attribute = device.cells[i * 2 + 1];
            const bool changed = code != shown.cells[i * 2] || attribute != shown.cells[i * 2 + 1] ||
                                 (blinkTurned && (attribute & 0x80));
            // Index 165 is column 5 of row 2. Changes in two opposite corners of the screen make
            // the box cover all of it.
            if (changed) box.Add(i % SCREEN_COLUMNS, i / SCREEN_COLUMNS);
        }
    const bool cursorMoved = device.cursorColumn != shown.cursorColumn || device.cursorRow != shown.cursorRow;
    if (cursorMoved || cursorOn != shown.cursorOn) {
        // The old position is redrawn to wipe the cursor, the new one to draw it; positions off
        // the screen add nothing.
        for (auto [column, row] : {std::pair{shown.cursorColumn, shown.cursorRow},
                                   std::pair{device.cursorColumn, device.cursorRow}})
            if (column >= 1 && column <= SCREEN_COLUMNS && row >= 1 && row <= SCREEN_ROWS)
                box.Add(column - 1, row - 1);
    }
    return box;
}

void RememberCells(ShownCells& shown, const TextDevice& device, bool cursorOn, bool blinkOn) {
    shown.valid = true;
    shown.cells = device.cells;
    shown.font = device.font;
    shown.cellWidth = device.cellWidth;
    shown.cursorColumn = device.cursorColumn;
    shown.cursorRow = device.cursorRow;
    shown.cursorOn = cursorOn;
    shown.blinkOn = blinkOn;
}

}  // namespace pc
