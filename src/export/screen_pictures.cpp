#include "export/screen_pictures.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "assets/screens.h"
#include "display/crunched.h"
#include "display/palette.h"
#include "display/vga_setup.h"
#include "menus/menu_engine.h"
#include "pc/device.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/render.h"

namespace exports {
namespace {

constexpr uint8_t MENU_GREY = 42;
constexpr uint8_t MENU_WHITE = 63;
constexpr int READER_HEADER_ROWS = 8;
constexpr int READER_FOOTER_ROW = 21;

enum class Look { STANDARD, MAGAZINE };

// STANDARD: text mode as set (9-dot cells, default font and palette), as
// the music question and the closing picture are shown. MAGAZINE: 8-dot
// cells, the gauge glyphs, entries 1 and 2 as the menus' greys.
void PrepareScreen(Look look) {
    pc::SetTextMode();
    if (look == Look::STANDARD) return;
    display::LoadGaugeGlyphs();
    display::SetEightDotCells();
    display::SetDacEntry(menus::MENU_ENTRY_NORMAL, MENU_GREY, MENU_GREY, MENU_GREY);
    display::SetDacEntry(menus::MENU_ENTRY_HIGHLIGHT, MENU_WHITE, MENU_WHITE, MENU_WHITE);
}

void CopyReaderFrame() {
    uint8_t* screen = pc::VideoMemory();
    const int rowBytes = pc::ROW_BYTES;
    std::memcpy(screen, assets::ReaderFrameImage, READER_HEADER_ROWS * rowBytes);
    std::memcpy(screen + (READER_FOOTER_ROW - 1) * rowBytes,
                assets::ReaderFrameImage + READER_HEADER_ROWS * rowBytes,
                (assets::READER_FRAME_ROWS - READER_HEADER_ROWS) * rowBytes);
    pc::VideoMemoryChanged();
}

// Line-graphics codes whose eighth dot column repeats into the ninth, as
// the adapter draws them.
constexpr bool RepeatsNinthColumn(uint8_t code) {
    return code >= 0xC0 && code <= 0xDF;
}

// A glyph line of 8 dots as four bytes, each dot a nibble of all ones where
// the foreground shows, left dot in the high nibble of the first byte.
const std::array<uint32_t, 256>& DotMasks() {
    static const std::array<uint32_t, 256> masks = [] {
        std::array<uint32_t, 256> m{};
        for (unsigned bits = 0; bits < 256; ++bits)
            for (int dot = 0; dot < 8; ++dot)
                if (bits & (0x80 >> dot)) m[bits] |= uint32_t{0xF} << (dot / 2 * 8 + (dot % 2 ? 0 : 4));
        return m;
    }();
    return masks;
}

// 8-dot cells fill four whole bytes a glyph line: both colours spread over
// the bytes, the line's mask picks between them.
void DrawEightDotCells(const pc::CellView& view, const uint8_t (&slot)[16], IndexedPicture& picture) {
    const std::array<uint32_t, 256>& masks = DotMasks();
    const std::size_t stride = picture.LineBytes();
    for (int row = 0; row < view.rows; ++row) {
        const uint8_t* cell = view.cells + static_cast<std::size_t>(row) * pc::ROW_BYTES;
        uint8_t* top = picture.Line(row * pc::GLYPH_HEIGHT);
        for (int column = 0; column < pc::SCREEN_COLUMNS; ++column, cell += 2) {
            const uint32_t fg = slot[cell[1] & 0x0F] * 0x11111111u;
            const uint32_t bg = slot[(cell[1] >> 4) & 7] * 0x11111111u;
            const uint8_t* glyph = view.font + cell[0] * pc::GLYPH_HEIGHT;
            uint8_t* out = top + column * 4;
            for (int line = 0; line < pc::GLYPH_HEIGHT; ++line, out += stride) {
                const uint32_t mask = masks[glyph[line]];
                const uint32_t dots = (fg & mask) | (bg & ~mask);
                for (int b = 0; b < 4; ++b) out[b] = static_cast<uint8_t>(dots >> (8 * b));
            }
        }
    }
}

void DrawNineDotCells(const pc::CellView& view, const uint8_t (&slot)[16], IndexedPicture& picture) {
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < pc::SCREEN_COLUMNS; ++column) {
            const uint8_t* cell = view.cells + static_cast<std::size_t>(row) * pc::ROW_BYTES + column * 2;
            const uint8_t fg = slot[cell[1] & 0x0F];
            const uint8_t bg = slot[(cell[1] >> 4) & 7];
            for (int line = 0; line < pc::GLYPH_HEIGHT; ++line) {
                const unsigned bits = view.font[cell[0] * pc::GLYPH_HEIGHT + line];
                const unsigned dots = bits << 1 | (RepeatsNinthColumn(cell[0]) ? bits & 1 : 0);
                uint8_t* out = picture.Line(row * pc::GLYPH_HEIGHT + line);
                for (int x = 0; x < 9; ++x) {
                    const int at = column * 9 + x;
                    const uint8_t v = (dots >> (8 - x) & 1) ? fg : bg;
                    out[at / 2] |= static_cast<uint8_t>(at % 2 ? v : v << 4);
                }
            }
        }
    }
}

// Straight from the cells to palette indices; no cursor, blinking
// characters in their shown phase.
IndexedPicture RenderCellsIndexed(const pc::CellView& view) {
    const auto colours = pc::TextColours(view.dac);
    uint32_t list[16];
    std::copy(colours.begin(), colours.end(), list);
    const PaletteIndex index(list);
    uint8_t slot[16];
    for (int i = 0; i < 16; ++i) slot[i] = index.Of(colours[i]);
    IndexedPicture picture;
    picture.width = pc::FrameWidth(view.cellWidth);
    picture.height = view.rows * pc::GLYPH_HEIGHT;
    picture.palette = index.palette;
    picture.Allocate();
    if (view.cellWidth == 8)
        DrawEightDotCells(view, slot, picture);
    else
        DrawNineDotCells(view, slot, picture);
    return picture;
}

IndexedPicture RenderMachineScreen() {
    const pc::TextDevice& device = pc::TheMachine().device;
    pc::CellView view;
    view.cells = device.cells.data();
    view.rows = pc::SCREEN_ROWS;
    view.font = device.font.data();
    view.dac = device.dac.data();
    view.cellWidth = device.cellWidth;
    return RenderCellsIndexed(view);
}

}  // namespace

std::vector<ScreenPicture> RenderBuiltInScreens() {
    struct Entry {
        const char* name;
        const char* caption;
        Look look;
        const assets::CrunchedScreen* screen;  // null: the reader frame
    };
    const Entry entries[] = {
        {"question", "the music question", Look::STANDARD, &assets::MusicPromptScreen},
        {"intro", "the intro", Look::MAGAZINE, &assets::IntroScreen},
        {"menu", "the main menu", Look::MAGAZINE, &assets::MenuScreen},
        {"reader", "the article reader's frame", Look::MAGAZINE, nullptr},
        {"viewer", "the gallery viewer's frame", Look::MAGAZINE, &assets::ViewerFooter},
        {"closing", "the closing picture", Look::STANDARD, &assets::ExitScreen},
    };
    std::vector<ScreenPicture> pictures;
    for (const Entry& e : entries) {
        PrepareScreen(e.look);
        if (e.screen)
            display::DrawCrunched(*e.screen);
        else
            CopyReaderFrame();
        pictures.push_back({e.name, e.caption, RenderMachineScreen()});
    }
    return pictures;
}

IndexedPicture RenderGalleryScreen(const GalleryPiece& piece) {
    // The viewer's look: the magazine's font, entries 1 and 2 back at the
    // standard blue and green.
    static const pc::TextDevice look = [] {
        pc::TextDevice device;
        pc::SetTextMode(device);
        PrepareScreen(Look::MAGAZINE);
        device.font = pc::TheMachine().device.font;
        return device;
    }();
    pc::CellView view;
    view.cells = reinterpret_cast<const uint8_t*>(piece.cells.data());
    view.rows = piece.rows;
    view.font = look.font.data();
    view.dac = look.dac.data();
    view.cellWidth = 8;
    return RenderCellsIndexed(view);
}

}  // namespace exports
