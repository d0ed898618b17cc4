// The frames the terminal presenter writes, played into a small model of a
// terminal (cursor moves, colours, erases that fill with the background,
// autowrap off): whatever order and shortcuts the composer takes, the
// terminal must end up showing the picture, placed as the layout says, and
// the margin in its colour.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/device.h"
#include "platform/terminal/term_frame.h"

namespace {

using pc::ANY_COLOUR;
using pc::TermCell;
using pc::TermCells;

constexpr uint32_t DEFAULT_COLOUR = 0xFF000000;  // the terminal's own colour

// Cells lie row after row, and x, y count from 0 while the sequences count from 1. Sequences that
// Control does not handle are passed over, so a composer that starts to use a new one needs it
// added here.
struct Model {
    Model(int columns, int rows) : columns(columns), rows(rows), cells(columns * rows, Blank()) {}
    // Takes the background in force now, which is how an erase paints; a blank shows no
    // foreground, hence ANY_COLOUR.
    TermCell Blank() const { return {U' ', ANY_COLOUR, bg}; }
    TermCell& At(int x, int y) { return cells[y * columns + x]; }
    void Erase(int from, int to) {  // cell indices, to excluded
        for (int i = std::max(from, 0); i < std::min(to, columns * rows); ++i) cells[i] = Blank();
    }
    void Sgr(const std::vector<int>& p) {
        for (std::size_t k = 0; k < p.size(); ++k) {
            if (p[k] == 0) fg = bg = DEFAULT_COLOUR;
            // 48;2;0;0;170 sets bg to 0x0000AA. Skipping the four numbers after 38 or 48 matters:
            // read as codes of their own, the zeros would reset both colours.
            if ((p[k] == 38 || p[k] == 48) && k + 4 < p.size() && p[k + 1] == 2) {
                (p[k] == 38 ? fg : bg) = static_cast<uint32_t>(p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4]);
                k += 4;
            }
        }
    }
    void Control(const std::vector<int>& p, bool given, char final) {
        // A count that is missing or 0 means 1; 'J' reads p[0] itself, because there 0 is a choice
        // of its own.
        const int n = given && p[0] > 0 ? p[0] : 1;
        switch (final) {
        case 'H':
            // Row first, then column: "5;10" gives y = 4, x = 9, and a bare H goes to the top
            // left.
            x = (p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1, y = n - 1;
            break;
        case 'A':
            y -= n;
            break;
        case 'B':
            y += n;
            break;
        case 'C':
            x += n;
            break;
        case 'D':
            x -= n;
            break;
        case 'G':
            x = n - 1;
            break;
        case 'm':
            Sgr(p);
            break;
        case 'X':
            Erase(y * columns + x, y * columns + x + n);
            break;
        case 'K':
            Erase(y * columns + x, (y + 1) * columns);
            break;
        case 'J':
            if (p[0] == 0) Erase(y * columns + x, columns * rows);
            if (p[0] == 1) Erase(0, y * columns + x + 1);
            if (p[0] == 2) Erase(0, columns * rows);
            break;
        default:
            break;  // modes, the cursor's shape
        }
        // Keeps the cursor on the screen after each sequence, so At() is not asked for a cell
        // outside it.
        x = std::clamp(x, 0, columns - 1);
        y = std::clamp(y, 0, rows - 1);
    }
    void Feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\r') {
                x = 0, ++i;
            } else if (bytes[i] == '\x1B' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t at = i + 2;
                std::vector<int> p(1, 0);
                bool given = false;
                // Runs to the final byte, 0x40 to 0x7E. The '?' of a mode sequence is 0x3F, so it
                // is passed over and ?2026h arrives as 2026 with 'h', which Control ignores.
                for (; at < bytes.size() && !(bytes[at] >= 0x40 && bytes[at] <= 0x7E); ++at) {
                    if (bytes[at] == ';') p.push_back(0);
                    if (bytes[at] >= '0' && bytes[at] <= '9')
                        p.back() = p.back() * 10 + (bytes[at] - '0'), given = true;
                }
                // If the bytes end inside a sequence, bytes[at] is the string's closing '\0' and
                // Control does nothing with it.
                Control(p, given, bytes[at]);
                i = at + 1;
            } else {
                const char32_t ch = pc::NextUtf8(bytes, i);
                At(x, y) = {ch, pc::IsBlank(ch) ? ANY_COLOUR : fg, bg};
                x = std::min(x + 1, columns - 1);  // autowrap off
            }
        }
    }
    int columns, rows;
    // Must stay declared above cells: members are initialised in this order, and the constructor
    // fills cells with Blank(), which reads bg.
    uint32_t fg = DEFAULT_COLOUR, bg = DEFAULT_COLOUR;
    std::vector<TermCell> cells;
    int x = 0, y = 0;
};

// What differs between the model and what the layout says it should show.
std::string Difference(Model& model, const TermCells& want, const platform::TermLayout& layout) {
    for (int y = 0; y < layout.rows; ++y)
        for (int x = 0; x < layout.columns; ++x) {
            // From terminal cell to picture cell. At 120 x 40 (left 20, top 7) cell 20,7 is
            // picture cell 0,0; at 80 x 24 with firstRow 1 the terminal's top row is picture row
            // 1. Outside the picture r and c may be out of range, so they index want only when
            // picture is true.
            const int r = y - layout.top + layout.firstRow, c = x - layout.left;
            const bool picture =
                c >= 0 && c < pc::SCREEN_COLUMNS && y >= layout.top && y < layout.top + layout.shownRows;
            const TermCell w =
                picture ? want[r * pc::SCREEN_COLUMNS + c] : TermCell{U' ', ANY_COLOUR, layout.margin};
            const TermCell& got = model.At(x, y);
            // Colours nobody can see are not compared: the background under a full block, the
            // foreground of a blank.
            const bool same = got.ch == w.ch && (w.bg == ANY_COLOUR || got.bg == w.bg) &&
                              (pc::IsBlank(w.ch) || got.fg == w.fg);
            if (!same)
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got.ch) +
                       " " + std::to_string(got.fg) + "/" + std::to_string(got.bg) + " instead of " +
                       std::to_string(w.ch) + " " + std::to_string(w.fg) + "/" + std::to_string(w.bg);
        }
    return "";
}

TEST(TerminalCompose, EveryFramePlayedIntoATerminalShowsThePictureWhereverItStands) {
    std::mt19937 rng(7);
    const char32_t glyphs[] = {U' ', U'a', U'\u2588', U'\u2584', U'\u00B7', U'\u2500'};
    const uint32_t colours[] = {0x000000, 0x101010, 0xAAAAAA, 0x0000AA, 0x55FFFF};
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const auto randomCell = [&] {
        TermCell cell{glyphs[pick(6)], colours[pick(5)], colours[pick(3)]};
        if (pc::IsBlank(cell.ch)) cell.fg = ANY_COLOUR;
        if (cell.ch == pc::FULL_BLOCK) cell.bg = ANY_COLOUR;
        return cell;
    };
    struct Size {
        int columns, rows;
    };
    for (const Size size : {Size{80, 25}, Size{120, 40}, Size{101, 30}, Size{80, 24}}) {
        // Screen and model live through all 60 frames of a size, so later frames are played as
        // differences on top of what earlier ones left.
        platform::TermScreen shown;
        Model model(size.columns, size.rows);
        TermCells want;
        for (TermCell& cell : want) cell = randomCell();
        for (int frame = 0; frame < 60; ++frame) {
            platform::TermLayout layout = platform::CentredLayout(size.columns, size.rows, pick(2));
            // Frames 0 to 19, 20 to 39 and 40 to 59 take the first three colours.
            layout.margin = colours[frame / 20];  // the margin's colour changes now and then
            // One frame in three gets 2000 random writes, as many as there are cells though some
            // are hit twice; the others get 0 to 199.
            const int changes = pick(3) == 0 ? 2000 : pick(200);
            for (int k = 0; k < changes; ++k) want[pick(2000)] = randomCell();
            if (pick(4) == 0)  // a fade: every colour moves one step
                for (TermCell& cell : want)
                    if (cell.fg != ANY_COLOUR) cell.fg ^= 0x010101;
            model.Feed(platform::ComposeFrame(shown, want, layout, 1 + pick(80), 1 + pick(25),
                                              pc::ColourDepth::TRUE_COLOUR));
            // Stops at the first bad frame, since those after it build on the same screen.
            ASSERT_EQ(Difference(model, want, layout), "")
                << size.columns << " x " << size.rows << ", frame " << frame;
        }
    }
}

TEST(TerminalCompose, LayoutCentresAndAShortTerminalShowsTwentyFourRows) {
    struct Case {
        int columns, rows, firstRow;
        int left, top, first, shown;
    };
    // Margins are half the spare room, rounded down: 120 x 40 gives 40 / 2 = 20 and 15 / 2 = 7,
    // and 81 x 26 gives 0 and 0. The wanted first row counts only when the picture does not fit:
    // with 25 rows it becomes 0, with 24 it stays 1 and picture rows 1 to 24 show.
    const Case cases[] = {
        {80, 25, 1, 0, 0, 0, 25}, {120, 40, 0, 20, 7, 0, 25}, {81, 26, 0, 0, 0, 0, 25},
        {80, 24, 0, 0, 0, 0, 24}, {80, 24, 1, 0, 0, 1, 24},   {100, 24, 1, 10, 0, 1, 24},
    };
    for (const Case& c : cases) {
        const platform::TermLayout layout = platform::CentredLayout(c.columns, c.rows, c.firstRow);
        EXPECT_EQ(std::vector<int>({layout.left, layout.top, layout.firstRow, layout.shownRows}),
                  std::vector<int>({c.left, c.top, c.first, c.shown}))
            << c.columns << " x " << c.rows;
    }
}

}  // namespace
