#include "viewers/gallery_viewer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/gallery_sizes.h"
#include "assets/screens.h"
#include "display/console.h"
#include "display/crunched.h"
#include "display/key_codes.h"
#include "display/palette.h"
#include "ending/runtime_error.h"
#include "menus/menu_engine.h"
#include "menus/menu_tables.h"
#include "pc/data_files.h"
#include "pc/host.h"
#include "session/session.h"

namespace viewers {
namespace {

using display::KEY_DOWN;
using display::KEY_ESC;
using display::KEY_EXTENDED;
using display::KEY_UP;
constexpr uint8_t CAPTION_ROW = 22;
constexpr uint8_t TITLE_COLUMN = 16;
constexpr uint8_t CREDIT_COLUMN = 51;
constexpr ending::CodeLocation OPEN_LOCATION{0x0002, 0x03A1};
constexpr ending::CodeLocation SIZE_LOCATION{0x0002, 0x03C4};
constexpr ending::CodeLocation SEEK_LOCATION{0x0002, 0x03E9};
constexpr ending::CodeLocation READ_LOCATION{0x0002, 0x0410};
constexpr ending::CodeLocation CLOSE_LOCATION{0x0002, 0x0433};

struct ViewerState {
    int16_t rowCount = 0;
    int16_t topRow = 0;
    uint16_t bytesRead = 0;
};

void ShowFrame() {
    session::SessionState& session = session::Session();
    display::FadeOut(5);
    display::ClearScreen();
    display::DrawCrunched(assets::ViewerFooter);
    display::SetForeground(7);
    display::MoveCursor(TITLE_COLUMN, CAPTION_ROW);
    display::WriteText(session.title);
    display::EndLine();
    display::MoveCursor(CREDIT_COLUMN, CAPTION_ROW);
    display::WriteText(session.author);
    display::EndLine();
    display::FadeIn(5);
}

// Reads the screen into ScreenBuffer with one read. A position before the
// file's start lies, as on DOS, past its end: the read delivers nothing.
uint16_t ReadScreen(std::FILE* file, int dosError, const std::string& path, int screen) {
    if (!file) ending::RunTimeError(dosError, OPEN_LOCATION, path);
    if (std::fseek(file, 0, SEEK_END) != 0)
        ending::RunTimeError(ending::IO_DISK_READ_ERROR, SIZE_LOCATION, path);
    const long size = std::ftell(file);
    if (size < 0) ending::RunTimeError(ending::IO_DISK_READ_ERROR, SIZE_LOCATION, path);
    const long position = size - GalleryOffsetFromEnd(screen);
    if (position >= 0 && std::fseek(file, position, SEEK_SET) != 0)
        ending::RunTimeError(ending::IO_DISK_READ_ERROR, SEEK_LOCATION, path);
    const auto wanted = static_cast<uint16_t>(assets::ScreenSizeTable[screen - 1] & 0xFFFF);
    const std::size_t got = std::fread(session::Session().screenBuffer.get(), 1, wanted, file);
    if (std::ferror(file)) ending::RunTimeError(ending::IO_DISK_READ_ERROR, READ_LOCATION, path);
    if (std::fclose(file) != 0) ending::RunTimeError(ending::IO_DISK_READ_ERROR, CLOSE_LOCATION, path);
    return static_cast<uint16_t>(got);
}

// One pass of the display loop: a key if one is there, then the window.
bool ViewPass(ViewerState& view) {
    bool leave = false;
    if (display::KeyAvailable()) {
        const uint8_t key = display::GetKey();
        if (key == KEY_EXTENDED) {
            const uint8_t scan = display::GetKey();
            if (scan == KEY_UP && view.topRow > 0) --view.topRow;
            if (scan == KEY_DOWN && view.topRow < static_cast<int16_t>(view.rowCount - VIEW_ROWS))
                ++view.topRow;
        } else if (key == KEY_ESC) {
            leave = true;
        }
    }
    for (int i = 1; i <= VIEW_ROWS; ++i) CopyGalleryRow(i, view.topRow + i);
    display::ScreenWritten();
    return leave;
}

void CloseViewer() {
    display::FadeOut(5);
    display::ClearScreen();
    display::DrawCrunched(assets::MenuScreen);
    menus::DrawSectionList(session::Session().section);
    display::FadeIn(5);
}

}  // namespace

int32_t GalleryOffsetFromEnd(int n) {
    int32_t offset = 0;
    for (int screen = assets::GALLERY_SCREEN_COUNT; screen >= n && screen >= 1; --screen)
        offset += assets::ScreenSizeTable[screen - 1];
    return offset;
}

void CopyGalleryRow(int i, int r) {
    const uint8_t* from = session::Session().screenBuffer.get() + (r - 1) * ROW_BYTES;
    std::memcpy(display::TextScreen() + display::CellOffset(1, i + 1), from, ROW_BYTES);
}

void ShowGalleryScreen() {
    ShowGalleryScreenFrom("");
}

void ShowGalleryScreenFrom(const std::string& storePath) {
    const int screen = session::Session().galleryScreen;
    ShowFrame();
    ViewerState view;
    int dosError = 0;
    std::string path = storePath;
    std::string note;
    std::FILE* file = storePath.empty() ? pc::OpenGalleryStore(dosError, path)
                                        : pc::OpenRegularFile(storePath, dosError, note);
    view.bytesRead = ReadScreen(file, dosError, path, screen);
    if (static_cast<int32_t>(view.bytesRead) != assets::ScreenSizeTable[screen - 1]) {
        display::WriteText("AAACK!");
        display::EndLine();
    }
    view.rowCount = static_cast<int16_t>(assets::ScreenSizeTable[screen - 1] / ROW_BYTES);
    view.topRow = 0;
    display::SetDacEntry(menus::MENU_ENTRY_NORMAL, 0, 0, 42);
    display::SetDacEntry(menus::MENU_ENTRY_HIGHLIGHT, 0, 42, 0);
    while (!ViewPass(view)) {
    }
    CloseViewer();
}

}  // namespace viewers
