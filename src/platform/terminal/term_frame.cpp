#include "platform/terminal/term_frame.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "pc/cp437.h"
#include "pc/device.h"

namespace platform {
using namespace pc;
namespace {

bool SameLook(const TermCell& a, const TermCell& b) {
    return a.ch == b.ch && (a.bg == b.bg || a.bg == ANY_COLOUR || b.bg == ANY_COLOUR) &&
           (a.fg == b.fg || IsBlank(a.ch));
}

// The pen draws this cell as it is without a colour change.
bool Fits(const TermCell& cell, const TermPen& pen) {
    return (cell.bg == ANY_COLOUR || cell.bg == pen.bg) && (IsBlank(cell.ch) || cell.fg == pen.fg);
}

// Where the terminal's cursor is, in its own cells (-1: not known).
struct Cursor {
    int column = -1;
    int row = -1;
};

std::string Csi(int n, char final) {
    return n == 1 ? std::string("\x1B[") + final : "\x1B[" + std::to_string(n) + final;
}

const std::string& Shortest(const std::string& a, const std::string& b) {
    return b.size() < a.size() ? b : a;
}

// Within a row, from column `from` (-1: not known) to `to`.
std::string Horizontal(int from, int to) {
    if (from == to) return "";
    std::string best = to == 0 ? std::string("\x1B[G") : "\x1B[" + std::to_string(to + 1) + "G";
    best = Shortest(best, to == 0 ? std::string("\r") : "\r" + Csi(to, 'C'));
    if (from >= 0) best = Shortest(best, to > from ? Csi(to - from, 'C') : Csi(from - to, 'D'));
    return best;
}

std::string MoveTo(const Cursor& at, int column, int row) {
    if (at.row == row) return Horizontal(at.column, column);
    std::string best = "\x1B[" + (row > 0 ? std::to_string(row + 1) : std::string()) +
                       (column > 0 ? ";" + std::to_string(column + 1) : std::string()) + "H";
    if (at.row >= 0) {
        const std::string vertical = row > at.row ? Csi(row - at.row, 'B') : Csi(at.row - row, 'A');
        best = Shortest(best, vertical + Horizontal(at.column, column));
    }
    return best;
}

// What the terminal is known to show, and which cells this frame has yet
// to write.
struct Writer {
    TermScreen screen;
    Cursor at;
    std::string out;
    std::array<bool, SCREEN_COLUMNS * SCREEN_ROWS> pending{};
};

// The bytes that write over the cells between the cursor and `column` in
// its row when that is shorter than moving over them: unchanged cells the
// pen draws as they are, and cells still to be written (a space holds
// their place); empty when a move is shorter or a cell there cannot be.
std::string GapFill(const Writer& w, int column, int pictureRow, std::size_t moveBytes) {
    std::string fill;
    const int left = w.screen.layout.left;
    if (w.at.column < left || column <= w.at.column) return fill;
    for (int c = w.at.column; c < column; ++c) {
        const int i = pictureRow * SCREEN_COLUMNS + c - left;
        if (w.pending[i])
            fill += ' ';
        else if (Fits(w.screen.cells[i], w.screen.pen))
            AppendUtf8(fill, w.screen.cells[i].ch);
        else
            return "";
        if (fill.size() >= moveBytes) return "";
    }
    return fill;
}

// Paints the margin around the picture in its colour, with erases that
// fill with the pen's background.
void PaintMargin(std::string& out, Cursor& at, TermPen& pen, const TermLayout& layout, ColourDepth depth) {
    AppendPen(out, pen, TermCell{U' ', ANY_COLOUR, layout.margin}, depth);
    const int bottom = layout.top + layout.shownRows;
    if (layout.top > 0) {  // everything above the picture, up to the cursor
        out += MoveTo(at, layout.columns - 1, layout.top - 1) + "\x1B[1J";
        at = {layout.columns - 1, layout.top - 1};
    }
    for (int row = layout.top; row < bottom; ++row) {
        if (layout.left > 0) {
            out += MoveTo(at, 0, row) + Csi(layout.left, 'X');
            at = {0, row};
        }
        if (layout.left + SCREEN_COLUMNS < layout.columns) {
            out += MoveTo(at, layout.left + SCREEN_COLUMNS, row) + "\x1B[K";
            at = {layout.left + SCREEN_COLUMNS, row};
        }
    }
    if (bottom < layout.rows) {
        out += MoveTo(at, 0, bottom) + "\x1B[J";
        at = {0, bottom};
    }
}

bool SameGeometry(const TermLayout& a, const TermLayout& b) {
    return a.columns == b.columns && a.rows == b.rows && a.left == b.left && a.top == b.top &&
           a.firstRow == b.firstRow && a.shownRows == b.shownRows;
}

// The terminal cell of the picture's cursor (1-based picture cells; a row
// outside the shown ones stays at their edge).
Cursor CursorCell(const TermLayout& layout, int column, int row) {
    return {layout.left + std::clamp(column, 1, SCREEN_COLUMNS) - 1,
            layout.top + std::clamp(row - 1 - layout.firstRow, 0, layout.shownRows - 1)};
}

void WriteCells(Writer& w, const std::vector<int>& cells, const TermCells& want, ColourDepth depth) {
    const TermLayout& layout = w.screen.layout;
    for (const int i : cells) w.pending[i] = true;
    for (const int i : cells) {
        const int r = i / SCREEN_COLUMNS, c = i % SCREEN_COLUMNS;
        const int row = layout.top + r - layout.firstRow, column = layout.left + c;
        const std::string move = MoveTo(w.at, column, row);
        const std::string fill = w.at.row == row ? GapFill(w, column, r, move.size()) : "";
        if (fill.empty()) {
            w.out += move;
        } else {
            w.out += fill;
            for (int k = w.at.column; k < column; ++k) {  // what the spaces put there
                TermCell& gap = w.screen.cells[r * SCREEN_COLUMNS + k - layout.left];
                if (w.pending[r * SCREEN_COLUMNS + k - layout.left])
                    gap = {U' ', ANY_COLOUR, w.screen.pen.bg};
            }
        }
        AppendPen(w.out, w.screen.pen, want[i], depth);
        AppendUtf8(w.out, want[i].ch);
        w.screen.cells[i] = want[i];
        w.pending[i] = false;
        w.at = {column + 1 < layout.columns ? column + 1 : -1, row};  // autowrap is off: it stays put
    }
}

// The cells grouped by the pen they need, each group in screen order, the
// groups in the order of their first cells; rowByRow: so within each row.
std::vector<int> ByPen(const std::vector<int>& cells, const TermCells& want, bool rowByRow) {
    std::vector<std::pair<uint64_t, std::vector<int>>> groups;
    std::vector<int> order;
    order.reserve(cells.size());
    for (std::size_t n = 0; n < cells.size(); ++n) {
        const int i = cells[n];
        const TermCell& cell = want[i];
        const uint64_t pen = (static_cast<uint64_t>(IsBlank(cell.ch) ? ANY_COLOUR : cell.fg) << 32) | cell.bg;
        auto group =
            std::find_if(groups.begin(), groups.end(), [pen](const auto& g) { return g.first == pen; });
        if (group == groups.end()) group = groups.insert(groups.end(), {pen, {}});
        group->second.push_back(i);
        const bool rowEnds = n + 1 == cells.size() || cells[n + 1] / SCREEN_COLUMNS != i / SCREEN_COLUMNS;
        if (n + 1 < cells.size() && !(rowByRow && rowEnds)) continue;
        for (const auto& g : groups) order.insert(order.end(), g.second.begin(), g.second.end());
        groups.clear();
    }
    return order;
}

}  // namespace

TermLayout CentredLayout(int columns, int rows, int firstRow) {
    TermLayout layout;
    layout.columns = columns;
    layout.rows = rows;
    layout.shownRows = std::min(rows, SCREEN_ROWS);
    layout.firstRow =
        layout.shownRows < SCREEN_ROWS ? std::clamp(firstRow, 0, SCREEN_ROWS - layout.shownRows) : 0;
    layout.left = std::max(0, (columns - SCREEN_COLUMNS) / 2);
    layout.top = std::max(0, (rows - layout.shownRows) / 2);
    return layout;
}

std::string ComposeFrame(TermScreen& shown, const TermCells& want, const TermLayout& layout, int cursorColumn,
                         int cursorRow, ColourDepth depth) {
    std::string body;
    // Every frame ends with the cursor placed: the next one starts from there.
    Cursor at =
        shown.cursorColumn > 0 ? CursorCell(shown.layout, shown.cursorColumn, shown.cursorRow) : Cursor{};
    if (!shown.valid || !SameGeometry(shown.layout, layout)) {
        // A clear in the margin's colour leaves blank cells of that colour.
        shown.pen = TermPen{};
        body += "\x1B[0m";
        AppendPen(body, shown.pen, TermCell{U' ', ANY_COLOUR, layout.margin}, depth);
        body += "\x1B[H\x1B[2J";
        shown.cells.fill(TermCell{U' ', ANY_COLOUR, layout.margin});
        at = {0, 0};
    } else if (shown.layout.margin != layout.margin) {
        PaintMargin(body, at, shown.pen, layout, depth);
    }
    shown.layout = layout;
    shown.valid = true;
    std::vector<int> changed;
    for (int i = layout.firstRow * SCREEN_COLUMNS; i < (layout.firstRow + layout.shownRows) * SCREEN_COLUMNS;
         ++i)
        if (!SameLook(shown.cells[i], want[i])) changed.push_back(i);
    // In screen order, or colour by colour when that needs fewer bytes: a
    // fade changes every cell's colour, and a colour costs far more than a move.
    Writer inOrder{shown, at, {}};
    WriteCells(inOrder, changed, want, depth);
    for (const bool rowByRow : {false, true}) {
        const std::vector<int> byPen = ByPen(changed, want, rowByRow);
        if (byPen == changed) break;
        Writer grouped{shown, at, {}};
        WriteCells(grouped, byPen, want, depth);
        if (grouped.out.size() < inOrder.out.size()) inOrder = std::move(grouped);
    }
    shown = inOrder.screen;
    body += inOrder.out;
    const bool cursorMoved = cursorColumn != shown.cursorColumn || cursorRow != shown.cursorRow;
    shown.cursorColumn = cursorColumn;
    shown.cursorRow = cursorRow;
    const Cursor place = CursorCell(layout, cursorColumn, cursorRow);
    const std::string cursor =
        "\x1B[" + std::to_string(place.row + 1) + ";" + std::to_string(place.column + 1) + "H";
    if (body.empty()) return cursorMoved ? cursor : std::string();
    return "\x1B[?2026h\x1B[?25l" + body + cursor + "\x1B[?25h\x1B[?2026l";
}

}  // namespace platform
