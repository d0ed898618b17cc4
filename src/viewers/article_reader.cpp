#include "viewers/article_reader.h"

#include <algorithm>
#include <string>

#include "assets/screens.h"
#include "display/console.h"
#include "display/crunched.h"
#include "display/key_codes.h"
#include "display/palette.h"
#include "display/vga_setup.h"
#include "menus/menu_engine.h"
#include "menus/menu_tables.h"
#include "session/session.h"
#include "viewers/article_file.h"

namespace viewers {
namespace {

using display::GLYPH_BAR;
using display::GLYPH_BARS_CROSSED;
using display::GLYPH_DOT_LEFT;
using display::GLYPH_DOT_RIGHT;
using display::GLYPH_DOUBLE_BAR;
using display::KEY_DOWN;
using display::KEY_END;
using display::KEY_ESC;
using display::KEY_HOME;
using display::KEY_PAGE_DOWN;
using display::KEY_PAGE_UP;
using display::KEY_UP;
using menus::MENU_ENTRY_HIGHLIGHT;
using menus::MENU_ENTRY_NORMAL;
constexpr int HEADER_ROWS = 8;
constexpr int FOOTER_ROWS = 3;
constexpr int FOOTER_FIRST_SCREEN_ROW = 21;
constexpr uint8_t FIELD_ROW = 22;
constexpr uint8_t TITLE_COLUMN = 11, AUTHOR_COLUMN = 43, GAUGE_COLUMN = 68;
const std::string BLANK_LINE(80, ' ');

void CopyFrameCell(int imageColumn, int imageRow, int column, int row) {
    const uint8_t* from = assets::ReaderFrameImage + (imageRow - 1) * 160 + (imageColumn - 1) * 2;
    uint8_t* to = display::TextScreen() + display::CellOffset(column, row);
    to[0] = from[0];
    to[1] = from[1];
}

// The header band slides in from the right edge, with no pause.
void WipeInHeader() {
    for (int k = 1; k <= 80; ++k) {
        display::WaitMilliseconds(0);
        for (int x = 81 - k; x <= 80; ++x)
            for (int r = 1; r <= HEADER_ROWS; ++r) CopyFrameCell(x - 80 + k, r, x, r);
        display::ScreenWritten();
    }
}

// The footer band slides in from the left edge, its right end first.
void WipeInFooter() {
    for (int k = 80; k >= 1; --k) {
        display::WaitMilliseconds(2);
        for (int x = 81 - k; x >= 1; --x)
            for (int r = 1; r <= FOOTER_ROWS; ++r)
                CopyFrameCell(x + k - 1, HEADER_ROWS + r, x, FOOTER_FIRST_SCREEN_ROW - 1 + r);
        display::ScreenWritten();
    }
}

// Slot i as the window shows it: an article shorter than the window shows
// blank rows after its end, never an earlier article's lines.
const std::string& Slot(int32_t i) {
    const ArticleRecord& article = LoadedArticle();
    static const std::string EMPTY;
    if (i < 1 || i > MAX_ARTICLE_LINES) return EMPTY;
    if (article.lineCount < ARTICLE_WINDOW_LINES && i > article.lineCount) return EMPTY;
    return article.lines[static_cast<std::size_t>(i)];
}

void WriteWindowRow(int row, int32_t slot) {
    display::MoveCursor(1, static_cast<uint8_t>(row));
    display::WriteText(BLANK_LINE);
    display::EndLine();
    display::MoveCursor(1, static_cast<uint8_t>(row));
    display::WriteText(Slot(slot));
    display::EndLine();
}

// The page drops in from the top of the window, one row per step.
void RevealFirstPage() {
    display::SetForeground(7);
    for (int k = ARTICLE_WINDOW_LINES; k >= 1; --k) {
        display::WaitMilliseconds(10);
        for (int j = ARTICLE_WINDOW_LINES; j >= k; --j) WriteWindowRow(j - k + ARTICLE_WINDOW_FIRST_ROW, j);
    }
}

void CloseReader() {
    session::SessionState& session = session::Session();
    display::FadeOut(1);
    display::ClearScreen();
    display::DrawCrunched(assets::MenuScreen);
    menus::DrawSectionList(session.section);
    display::FadeIn(1);
    session.lastKey = 0;
    session.tickerText = std::string(menus::SectionTitle(session.section));
    menus::SectionTicker();
}

bool IsReaderKey(uint8_t key) {
    return key == KEY_HOME || key == KEY_UP || key == KEY_PAGE_UP || key == KEY_END || key == KEY_DOWN ||
           key == KEY_PAGE_DOWN || key == KEY_ESC;
}

}  // namespace

int32_t LastLineAfterKey(int32_t lastLine, int16_t lineCount, uint8_t key) {
    // Short articles keep the window where it opened.
    const int32_t bottom = std::max<int32_t>(lineCount, ARTICLE_WINDOW_LINES);
    switch (key) {
    case KEY_HOME:
        return ARTICLE_WINDOW_LINES;
    case KEY_UP:
        return std::max<int32_t>(lastLine - 1, ARTICLE_WINDOW_LINES);
    case KEY_PAGE_UP:
        return std::max<int32_t>(lastLine - PAGE_STEP, ARTICLE_WINDOW_LINES);
    case KEY_END:
        return bottom;
    case KEY_DOWN:
        return std::min<int32_t>(lastLine + 1, bottom);
    case KEY_PAGE_DOWN:
        return std::min<int32_t>(lastLine + PAGE_STEP, bottom);
    default:
        return lastLine;
    }
}

void DrawPercentGauge(ReaderState& reader) {
    const int32_t lineCount = LoadedArticle().lineCount;
    // An article shorter than the window is all in view.
    reader.gaugePercent = lineCount < ARTICLE_WINDOW_LINES
                              ? int16_t{100}
                              : static_cast<int16_t>((reader.lastLine * 100) / lineCount);
    const int p = reader.gaugePercent;
    const uint8_t five[4] = {GLYPH_DOT_RIGHT, GLYPH_BARS_CROSSED, GLYPH_BARS_CROSSED, GLYPH_DOT_LEFT};
    // One to four strokes after a group (or alone), in two cells.
    const uint8_t tens[4][2] = {{GLYPH_BAR, ' '},
                                {GLYPH_DOUBLE_BAR, ' '},
                                {GLYPH_DOUBLE_BAR, GLYPH_BAR},
                                {GLYPH_DOUBLE_BAR, GLYPH_DOUBLE_BAR}};
    std::string cells(8, ' ');
    if (p == 100) {
        cells.assign(five, five + 4);
        cells.append(five, five + 4);
    } else if (p > 10 && p < 100 && p % 10 != 0) {
        const int strokes = p / 10;  // completed tens: 1-9
        const int group = strokes >= 5 ? 4 : 0;
        if (strokes >= 5) cells.replace(0, 4, std::string(five, five + 4));
        const int rest = strokes % 5;
        if (rest > 0) {
            cells[group + 1] = static_cast<char>(tens[rest - 1][0]);
            cells[group + 2] = static_cast<char>(tens[rest - 1][1]);
        }
    } else {
        return;  // the field keeps what it showed
    }
    display::MoveCursor(GAUGE_COLUMN, FIELD_ROW);
    display::WriteText(cells);
    display::EndLine();
}

void RedrawArticleWindow(ReaderState& reader) {
    for (int32_t i = reader.lastLine - 11; i <= reader.lastLine; ++i)
        WriteWindowRow(static_cast<int>(i - (reader.lastLine - 11) + ARTICLE_WINDOW_FIRST_ROW), i);
    DrawPercentGauge(reader);
}

void ShowArticle() {
    session::SessionState& session = session::Session();
    display::GlowDown(MENU_ENTRY_HIGHLIGHT, 5);
    display::GlowDown(MENU_ENTRY_NORMAL, 5);
    WipeInHeader();
    WipeInFooter();
    LoadArticle(ArticleNumber(session.section, session.subItem));
    RevealFirstPage();
    ReaderState reader;
    reader.lastLine = ARTICLE_WINDOW_LINES;
    display::SetForeground(MENU_ENTRY_NORMAL);
    display::MoveCursor(TITLE_COLUMN, FIELD_ROW);
    display::WriteText(session.title);
    display::MoveCursor(AUTHOR_COLUMN, FIELD_ROW);
    display::WriteText(session.author);
    DrawPercentGauge(reader);
    display::GlowUp(MENU_ENTRY_NORMAL, 5);
    for (;;) {
        const uint8_t key = display::GetKey();
        session.lastKey = key;
        if (!IsReaderKey(key)) continue;
        if (key == KEY_ESC) break;
        reader.lastLine = LastLineAfterKey(reader.lastLine, LoadedArticle().lineCount, key);
        RedrawArticleWindow(reader);
    }
    CloseReader();
}

}  // namespace viewers
