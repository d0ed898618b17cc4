#include "platform/terminal/term_overlay.h"

#include <algorithm>

#include "pc/device.h"

namespace platform {
using namespace pc;
namespace {

// The help in the host's own colours, whatever the palette does.
constexpr uint32_t BOX_INK = 0xFFFFFF;
constexpr uint32_t BOX_PAPER = 0x0000AA;
constexpr uint32_t FRAME_INK = 0x55FFFF;
constexpr uint32_t NOTICE_INK = 0x000000;
constexpr uint32_t NOTICE_PAPER = 0xAAAAAA;

void Put(TermCells& cells, int column, int row, char32_t ch, uint32_t fg, uint32_t bg) {
    if (column < 0 || column >= SCREEN_COLUMNS || row < 0 || row >= SCREEN_ROWS) return;
    TermCell& cell = cells[row * SCREEN_COLUMNS + column];
    cell.ch = ch;
    cell.fg = IsBlank(ch) ? ANY_COLOUR : fg;
    cell.bg = bg;
}

void PutText(TermCells& cells, int column, int row, const std::string& text, uint32_t fg, uint32_t bg) {
    for (std::size_t i = 0; i < text.size(); ++i)
        Put(cells, column + static_cast<int>(i), row, static_cast<unsigned char>(text[i]), fg, bg);
}

}  // namespace

void DrawHelpBox(TermCells& cells, const std::vector<std::string>& lines, const TermLayout& layout,
                 const TermColours& colours) {
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    const int width = std::min(static_cast<int>(longest) + 4, SCREEN_COLUMNS);
    const int height = std::min(static_cast<int>(lines.size()) + 2, layout.shownRows);
    const int left = (SCREEN_COLUMNS - width) / 2;
    const int top = layout.firstRow + (layout.shownRows - height) / 2;
    const uint32_t ink = TerminalColour(BOX_INK, colours), paper = TerminalColour(BOX_PAPER, colours),
                   frame = TerminalColour(FRAME_INK, colours);
    for (int row = 0; row < height; ++row) {
        const bool edge = row == 0 || row == height - 1;
        for (int column = 0; column < width; ++column) {
            const bool side = column == 0 || column == width - 1;
            char32_t ch = U' ';
            if (edge && side)
                ch = row == 0 ? (column == 0 ? U'┌' : U'┐') : (column == 0 ? U'└' : U'┘');
            else if (edge)
                ch = U'─';
            else if (side)
                ch = U'│';
            Put(cells, left + column, top + row, ch, frame, paper);
        }
        if (!edge && static_cast<std::size_t>(row - 1) < lines.size())
            PutText(cells, left + 2, top + row, lines[static_cast<std::size_t>(row - 1)].substr(0, width - 4),
                    ink, paper);
    }
}

void DrawNotice(TermCells& cells, const std::string& text, const TermLayout& layout,
                const TermColours& colours) {
    const std::string line = " " + text.substr(0, SCREEN_COLUMNS - 2) + " ";
    const int left = (SCREEN_COLUMNS - static_cast<int>(line.size())) / 2;
    PutText(cells, left, layout.firstRow, line, TerminalColour(NOTICE_INK, colours),
            TerminalColour(NOTICE_PAPER, colours));
}

bool LastRowInUse(const TermCells& cells, uint32_t blank, int cursorRow) {
    if (cursorRow == SCREEN_ROWS) return true;
    for (int column = 0; column < SCREEN_COLUMNS; ++column) {
        const TermCell& cell = cells[(SCREEN_ROWS - 1) * SCREEN_COLUMNS + column];
        if (!IsBlank(cell.ch) || cell.bg != blank) return true;
    }
    return false;
}

}  // namespace platform
