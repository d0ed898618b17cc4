#include "export/screen_pictures.h"

#include <algorithm>
#include <cstring>

#include "assets/screens.h"
#include "display/crunched.h"
#include "display/palette.h"
#include "display/vga_setup.h"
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
    display::SetDacEntry(display::MENU_ENTRY_NORMAL, MENU_GREY, MENU_GREY, MENU_GREY);
    display::SetDacEntry(display::MENU_ENTRY_HIGHLIGHT, MENU_WHITE, MENU_WHITE, MENU_WHITE);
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

// One row of cells at a time: the pixels stay in the cache between the
// renderer and the indexing.
IndexedPicture RenderCellsIndexed(const pc::CellView& view) {
    const auto colours = pc::TextColours(view.dac);
    uint32_t list[16];
    std::copy(colours.begin(), colours.end(), list);
    const PaletteIndex index(list);
    IndexedPicture picture;
    picture.width = pc::FrameWidth(view.cellWidth);
    picture.height = view.rows * pc::GLYPH_HEIGHT;
    picture.palette = index.palette;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    const std::size_t bandPixels = static_cast<std::size_t>(picture.width) * pc::GLYPH_HEIGHT;
    std::vector<uint32_t> band(bandPixels);
    pc::CellView row = view;
    row.rows = 1;
    for (int r = 0; r < view.rows; ++r) {
        row.cells = view.cells + static_cast<std::size_t>(r) * pc::ROW_BYTES;
        pc::RenderCells(row, band.data());
        index.Convert(band.data(), bandPixels, picture.pixels.data() + r * bandPixels);
    }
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
