#include "platform/window/window_overlay.h"

#include <algorithm>
#include <array>

#include "pc/render.h"
#include "pc/vga_tables.h"

namespace platform {
using namespace pc;
namespace {

constexpr uint8_t TEXT_ATTRIBUTE = 0x1F;    // bright white on blue
constexpr uint8_t BORDER_ATTRIBUTE = 0x1B;  // bright cyan on blue
constexpr int NOTICE_ROW = 1;               // 0-based: the second row

// The box's cells with a double frame, lines left-aligned after a space.
// The ROM font and the power-on colours: the magazine's own font and
// fades never touch it.
void RenderBox(Overlay& o, int cellWidth) {
    std::array<uint8_t, SCREEN_BYTES> cells{};
    auto put = [&](int column, int row, uint8_t code, uint8_t attribute) {
        const int at = row * ROW_BYTES + column * 2;
        cells[at] = code;
        cells[at + 1] = attribute;
    };
    const CellBox& b = o.box;
    for (int row = b.row0; row < b.row1; ++row)
        for (int column = b.column0; column < b.column1; ++column) {
            const bool top = row == b.row0, bottom = row == b.row1 - 1;
            const bool left = column == b.column0, right = column == b.column1 - 1;
            uint8_t code = ' ';
            if ((top || bottom) && (left || right))
                code = top ? (left ? 0xC9 : 0xBB) : (left ? 0xC8 : 0xBC);
            else if (top || bottom)
                code = 0xCD;
            else if (left || right)
                code = 0xBA;
            put(column, row, code, left || right || top || bottom ? BORDER_ATTRIBUTE : TEXT_ATTRIBUTE);
        }
    for (std::size_t i = 0; i < o.lines.size(); ++i)
        for (std::size_t c = 0; c < o.lines[i].size(); ++c)
            put(b.column0 + 2 + static_cast<int>(c), b.row0 + 1 + static_cast<int>(i),
                static_cast<uint8_t>(o.lines[i][c]), TEXT_ATTRIBUTE);
    CellView view;
    view.cells = cells.data();
    view.font = DEFAULT_FONT;
    view.dac = VGA_DEFAULT_DAC.data();
    view.cellWidth = cellWidth;
    o.frame.resize(static_cast<std::size_t>(FrameWidth(cellWidth)) * FRAME_HEIGHT);
    RenderCells(view, o.frame.data());
    o.cellWidth = cellWidth;
}

}  // namespace

void ShowOverlay(Overlay& o, OverlayKind kind, std::vector<std::string> lines) {
    o.kind = kind;
    o.lines = std::move(lines);
    int width = 0;
    for (const std::string& line : o.lines) width = std::max(width, static_cast<int>(line.size()));
    width = std::min(width + 4, SCREEN_COLUMNS);
    const int height = std::min(static_cast<int>(o.lines.size()) + 2, SCREEN_ROWS);
    o.lines.resize(static_cast<std::size_t>(height - 2));
    for (std::string& line : o.lines) line.resize(std::min<std::size_t>(line.size(), width - 4));
    const int row0 = kind == OverlayKind::NOTICE ? NOTICE_ROW : (SCREEN_ROWS - height) / 2;
    o.box = CellBox{};
    o.box.Add((SCREEN_COLUMNS - width) / 2, row0);
    o.box.Add((SCREEN_COLUMNS - width) / 2 + width - 1, row0 + height - 1);
    o.cellWidth = 0;  // rendered when first drawn
}

CellBox HideOverlay(Overlay& o) {
    const CellBox covered = o.kind == OverlayKind::NONE ? CellBox{} : o.box;
    o.kind = OverlayKind::NONE;
    o.lines.clear();
    return covered;
}

void DrawOverlay(Overlay& o, int cellWidth, Scaler& scaler, uint32_t* origin, int pitch, int x0, int y0,
                 int x1, int y1) {
    if (o.kind == OverlayKind::NONE) return;
    if (o.cellWidth != cellWidth) RenderBox(o, cellWidth);
    int bx0, bx1, by0, by1;
    DestSpan(scaler.x, o.box.column0 * cellWidth, o.box.column1 * cellWidth, bx0, bx1);
    DestSpan(scaler.y, o.box.row0 * GLYPH_HEIGHT, o.box.row1 * GLYPH_HEIGHT, by0, by1);
    ScaleRegion(scaler, o.frame.data(), origin, pitch, std::max(x0, bx0), std::max(y0, by0),
                std::min(x1, bx1), std::min(y1, by1));
}

}  // namespace platform
