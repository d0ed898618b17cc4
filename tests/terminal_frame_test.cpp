// The terminal presenter's picture: colours from the DAC at each depth, the
// characters for code page 437 and the loaded gauge glyphs, the bytes of a
// frame (only what changed), and the last screen as printed at the end.
#include <gtest/gtest.h>

#include <string>

#include "assets/glyphs.h"
#include "pc/cp437.h"
#include "pc/device.h"
#include "pc/screen_print.h"
#include "pc/term_colour.h"
#include "pc/term_glyphs.h"
#include "platform/terminal/term_frame.h"

namespace {

using pc::ColourDepth;

// --- Colours ---------------------------------------------------------------

TEST(TerminalColour, DepthFromOptionThenTerminal) {
    // A null pointer in colorterm or term stands for a variable that is not set; an empty string
    // must lead to the same choice, as the two 256-color rows show.
    struct Case {
        const char* option;
        const char* colorterm;
        const char* term;
        ColourDepth depth;
    };
    // The order of precedence: a non-empty option beats both variables, then COLORTERM beats TERM,
    // then a 256color TERM counts, and 16 colours are what is left. The row with "16" has both
    // variables asking for more and still gets 16.
    const Case cases[] = {
        {"", "truecolor", "xterm", ColourDepth::TRUE_COLOUR},
        {"", "24bit", "screen", ColourDepth::TRUE_COLOUR},
        {"", nullptr, "xterm-256color", ColourDepth::PALETTE_256},
        {"", "", "tmux-256color", ColourDepth::PALETTE_256},
        {"", nullptr, "xterm", ColourDepth::PALETTE_16},
        {"", nullptr, "linux", ColourDepth::PALETTE_16},
        {"", nullptr, nullptr, ColourDepth::PALETTE_16},
        {"16", "truecolor", "xterm-256color", ColourDepth::PALETTE_16},
        {"256", nullptr, "linux", ColourDepth::PALETTE_256},
        {"24bit", nullptr, "vt100", ColourDepth::TRUE_COLOUR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::ChooseColourDepth(c.option, c.colorterm, c.term), c.depth)
            << c.option << " " << (c.colorterm ? c.colorterm : "-") << " " << (c.term ? c.term : "-");
}

TEST(TerminalColour, DacComponentsBecomeEightBits) {
    // Components have six bits, 0 to 63, and must spread over the full 0 to 255: 63 gives 0xFF,
    // where a plain shift by two would stop at 0xFC. 42 gives 0xAA and 62 gives 0xFB.
    const uint8_t dac[] = {63, 42, 21, 0, 1, 62};
    EXPECT_EQ(pc::DacColour(dac, 0), 0xFFAA55u);
    EXPECT_EQ(pc::DacColour(dac, 1), 0x0004FBu);
}

TEST(TerminalColour, NearestOf256) {
    struct Case {
        uint32_t rgb;
        int index;
    };
    // The cube's steps are 0, 95, 135, 175, 215 and 255, so 0x5F87AF is 16 + 36*1 + 6*2 + 3 = 67.
    // Greys are 8 + 10*n from 232 on: 0x55 is 85, nearer to 88 (240) than to the cube's 95. No
    // expected index is below 16, since terminals let themes change those.
    const Case cases[] = {
        {0x000000, 16},  {0xFFFFFF, 231}, {0x5F87AF, 67},  {0x0000AA, 19},   // cube
        {0x808080, 244}, {0x080808, 232}, {0xEEEEEE, 255}, {0x555555, 240},  // greys
        {0xAA5500, 130}, {0x55FFFF, 87},  {0x010101, 16},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::Nearest256(c.rgb), c.index) << std::hex << c.rgb;
}

TEST(TerminalColour, NearestOf16InAnsiOrder) {
    struct Case {
        uint32_t rgb;
        int index;
    };
    // ANSI numbers red 1 and blue 4, the reverse of a text attribute's bits. The last two cases
    // lie on either side of 85, halfway between black and 0xAA: 0x50 is 80 and falls to black,
    // 0x60 is 96 and goes to blue.
    const Case cases[] = {
        {0x000000, 0}, {0x0000AA, 4}, {0x00AA00, 2}, {0x00AAAA, 6},  {0xAA0000, 1},  {0xAA00AA, 5},
        {0xAA5500, 3}, {0xAAAAAA, 7}, {0x555555, 8}, {0x5555FF, 12}, {0xFFFF55, 11}, {0xFFFFFF, 15},
        {0x0A0A0A, 0}, {0x9C9C9C, 7}, {0x000050, 0}, {0x000060, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::Nearest16(c.rgb, pc::VGA_ANSI_PALETTE), c.index) << std::hex << c.rgb;
}

TEST(TerminalColour, SgrParameters) {
    // The second argument is an RGB value in true colour and a palette index at the other depths.
    std::string out;
    pc::AppendColourParameters(out, 0x0102FF, false, ColourDepth::TRUE_COLOUR);
    EXPECT_EQ(out, "38;2;1;2;255");
    out.clear();
    pc::AppendColourParameters(out, 19, true, ColourDepth::PALETTE_256);
    EXPECT_EQ(out, "48;5;19");
    out.clear();
    // Three calls without a clear show that nothing is put between parameters, so the caller adds
    // its own semicolons. The result splits into 91 (90 + 9 - 8), 44 (40 + 4) and 107 (100 + 15 -
    // 8).
    pc::AppendColourParameters(out, 9, false, ColourDepth::PALETTE_16);
    pc::AppendColourParameters(out, 4, true, ColourDepth::PALETTE_16);
    pc::AppendColourParameters(out, 15, true, ColourDepth::PALETTE_16);
    EXPECT_EQ(out, "9144107");
}

// --- Glyphs ----------------------------------------------------------------

class GaugeFont : public ::testing::Test {
  protected:
    void SetUp() override { pc::SetTextMode(device); }
    // Five bitmaps of 16 bytes each replace the font's shapes for codes 180 to 184.
    void LoadGauge() { pc::LoadUserFont(device, assets::GaugeGlyphs, 16, 5, 180); }
    pc::TextDevice device;
};

TEST_F(GaugeFont, DefaultFontShowsCodePage437) {
    const pc::GlyphTable table = pc::BuildGlyphTable(device.font.data());
    for (int code = 1; code < 256; ++code) EXPECT_EQ(table[code], pc::CP437_TO_UNICODE[code]) << code;
    EXPECT_EQ(table[0], U' ');
    EXPECT_EQ(table[1], U'\u263A');
    EXPECT_EQ(table[127], U'\u2302');
}

TEST_F(GaugeFont, LoadedGaugeGlyphsKeepTheirShapesApartAndJoin) {
    LoadGauge();
    const pc::GlyphTable table = pc::BuildGlyphTable(device.font.data());
    // One bar, two bars; the dots and the crossed bars share the middle
    // line: ╶ ╫ ╫ ╴ reads as one line through two double bars.
    EXPECT_EQ(std::u32string(&table[180], 5), U"\u2502\u2551\u2576\u256B\u2574");
    for (int a = 180; a <= 184; ++a) {
        EXPECT_NE(table[a], pc::CP437_TO_UNICODE[a]) << a;
        for (int b = a + 1; b <= 184; ++b) EXPECT_NE(table[a], table[b]) << a << " " << b;
    }
    // Loading must touch only its own five codes: the neighbours on both sides and a letter keep
    // their usual characters.
    for (int code : {179, 185, 65}) EXPECT_EQ(table[code], pc::CP437_TO_UNICODE[code]) << code;
    // Setting the mode again brings the default font back, so a table built afterwards has the
    // ordinary box characters at 180 to 184. The table built before is not updated; it has to be
    // built anew after a font change.
    pc::SetTextMode(device);
    const pc::GlyphTable reset = pc::BuildGlyphTable(device.font.data());
    EXPECT_EQ(std::u32string(&reset[180], 5), U"\u2524\u2561\u2562\u2556\u2555");
}

TEST_F(GaugeFont, GlyphsAreKnownByShapeNotByCode) {
    pc::LoadUserFont(device, assets::GaugeGlyphs + 3 * 16, 16, 1, 200);  // the crossed bars at 200
    // A bitmap that matches no known shape falls back to the code page's character for its code,
    // while an empty one becomes a space whatever its code.
    uint8_t odd[16] = {0x18, 0x3C, 0x7E};
    pc::LoadUserFont(device, odd, 16, 1, 201);
    const uint8_t blank[16] = {};
    pc::LoadUserFont(device, blank, 16, 1, 202);
    const pc::GlyphTable table = pc::BuildGlyphTable(device.font.data());
    EXPECT_EQ(table[200], pc::GAUGE_BARS_CROSSED_CHAR);
    EXPECT_EQ(table[201], pc::CP437_TO_UNICODE[201]);
    EXPECT_EQ(table[202], U' ');
}

// --- Frames ----------------------------------------------------------------

// The printable text of a frame: everything but the escape sequences.
std::string Visible(const std::string& frame) {
    std::string out;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frame[i] != '\x1B') {
            out += frame[i];
            continue;
        }
        // '[' is itself within 0x40 to 0x7E, so it is stepped over before the search for the final
        // byte. The loop stops just before that byte, the next step lands on it, and the for loop
        // then leaves it. This holds for CSI sequences alone.
        ++i;  // '['
        while (i + 1 < frame.size() && !(frame[i + 1] >= 0x40 && frame[i + 1] <= 0x7E)) ++i;
        ++i;
    }
    return out;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search goes on one character after each match, so overlapping matches would count too;
    // "38;2;" cannot overlap itself.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The tests change device and compose again. The shown member lives from one Frame() to the next
// and is what ComposeFrame compares against, so a first call whose result is dropped sets the
// baseline, and only later changes appear in the next result.
class TerminalFrame : public ::testing::Test {
  protected:
    void SetUp() override { pc::SetTextMode(device); }
    void Put(int column, int row, const std::string& text, uint8_t attribute) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Columns and rows count from 1, and a row is 80 cells of two bytes, character first.
            // Column 10 of row 5 starts at 4*160 + 9*2 = 658.
            const int at = (row - 1) * 160 + (column - 1 + static_cast<int>(i)) * 2;
            device.cells[at] = static_cast<uint8_t>(text[i]);
            device.cells[at + 1] = attribute;
        }
    }
    std::string Frame(ColourDepth depth = ColourDepth::TRUE_COLOUR, bool blinkVisible = true) {
        pc::TermCells cells;
        pc::BuildTermCells(device, pc::BuildGlyphTable(device.font.data()), pc::TermColours{depth},
                           blinkVisible, cells);
        return platform::ComposeFrame(shown, cells, layout, device.cursorColumn, device.cursorRow, depth);
    }
    // Components are six-bit values, 0 to 63, as the DAC holds them.
    void SetDac(int entry, uint8_t r, uint8_t g, uint8_t b) {
        device.dac[entry * 3] = r;
        device.dac[entry * 3 + 1] = g;
        device.dac[entry * 3 + 2] = b;
    }
    pc::TextDevice device;
    platform::TermScreen shown;
    platform::TermLayout layout;  // the whole terminal, 80 x 25
};

TEST_F(TerminalFrame, FirstFrameClearsInTheMarginsColourAndWritesTheRestInOneSynchronizedUpdate) {
    Put(1, 1, "glimmox", 0x07);
    Put(1, 2, " ", 0x10);  // a blank on blue differs from the cleared screen
    const std::string frame = Frame();
    EXPECT_EQ(frame.rfind("\x1B[?2026h", 0), 0u);
    // The background is set before the erase because terminals that erase in the current colour
    // then fill the whole screen with it, and black blanks need no writing of their own.
    EXPECT_NE(frame.find("\x1B[48;2;0;0;0m\x1B[H\x1B[2J"), std::string::npos)
        << testing::PrintToString(frame);
    EXPECT_EQ(frame.substr(frame.size() - 8), "\x1B[?2026l");
    EXPECT_EQ(Visible(frame), "glimmox ");
    EXPECT_NE(frame.find("\x1B[1;1H"), std::string::npos);  // the terminal's cursor at the text cursor
}

TEST_F(TerminalFrame, AnUnchangedScreenWritesNothing) {
    Put(3, 4, "menu", 0x1E);
    Frame();
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Frame(), "");
}

TEST_F(TerminalFrame, OnlyChangedCellsAreWritten) {
    Frame();
    Put(10, 5, "Hi", 0x07);
    Put(70, 20, "!", 0x07);
    const std::string frame = Frame();
    EXPECT_EQ(Visible(frame), "Hi!");
    EXPECT_NE(frame.find("\x1B[5;10H"), std::string::npos);
    EXPECT_NE(frame.find("\x1B[20;70H"), std::string::npos);
}

TEST_F(TerminalFrame, CursorMoveAloneIsOneShortSequence) {
    Frame();
    device.cursorColumn = 10;
    device.cursorRow = 5;
    // The exact match also rules out synchronized update marks and colour parameters around a lone
    // cursor move.
    EXPECT_EQ(Frame(), "\x1B[5;10H");
}

TEST_F(TerminalFrame, PaletteChangeRewritesOnlyTheCellsInThatColour) {
    Put(60, 15, "introduction", 0x02);
    Put(60, 16, "articles", 0x01);
    Put(60, 17, "reviews", 0x01);
    Put(1, 25, "issue #1", 0x07);
    Frame();
    SetDac(1, 30, 30, 30);  // a glow step on the menu's normal entries
    const std::string frame = Frame();
    // No cell's bytes changed, only DAC entry 1, so the comparison has to be of resolved colours.
    // The entries in colours 2 and 7 stay out. The new value 30 becomes 121 in eight bits.
    EXPECT_EQ(Visible(frame), "articlesreviews");
    EXPECT_EQ(Count(frame, "38;2;"), 1u) << "the colour is sent once for both rows";
    EXPECT_NE(frame.find("38;2;121;121;121"), std::string::npos);
}

TEST_F(TerminalFrame, BackgroundChangeRewritesBlankCellsToo) {
    Put(1, 1, "  ", 0x40);  // two blanks on red
    Frame();
    SetDac(4, 63, 0, 0);
    EXPECT_EQ(Visible(Frame()), "  ");
}

TEST_F(TerminalFrame, ForegroundOfBlankCellsDoesNotMatter) {
    Put(1, 1, "ab  ", 0x07);
    Frame();
    Put(3, 1, "  ", 0x0C);  // the blanks get a red foreground: nothing shows it
    EXPECT_EQ(Frame(), "");
}

TEST_F(TerminalFrame, ColourChangeBelowTheDepthsResolutionWritesNothing) {
    Put(1, 2, "text", 0x01);
    Frame(ColourDepth::PALETTE_256);
    SetDac(1, 0, 0, 43);  // 170 -> 174: still colour 19 of 256
    EXPECT_EQ(Frame(ColourDepth::PALETTE_256), "");
    // Full blue, 255, is nearest to another step of the cube, so the text is written again.
    SetDac(1, 0, 0, 63);
    EXPECT_EQ(Visible(Frame(ColourDepth::PALETTE_256)), "text");
}

TEST_F(TerminalFrame, BlinkingCellsBlankInTheHiddenPhase) {
    // Bit 7 of the attribute is the blink flag: 0x87 is 0x07 blinking. The steady letter beside it
    // must not be rewritten in either phase.
    Put(5, 5, "B", 0x87);
    Put(6, 5, "s", 0x07);
    Frame(ColourDepth::TRUE_COLOUR, true);
    EXPECT_EQ(Visible(Frame(ColourDepth::TRUE_COLOUR, false)), " ");
    EXPECT_EQ(Visible(Frame(ColourDepth::TRUE_COLOUR, true)), "B");
}

TEST_F(TerminalFrame, SixteenColourCodes) {
    Put(1, 1, "x", 0x1E);  // yellow on blue
    const std::string frame = Frame(ColourDepth::PALETTE_16);
    // Attribute 0x1E is foreground 14 on background 1; in ANSI order these are 11 and 4, sent as
    // 93 and 44.
    EXPECT_NE(frame.find("\x1B[93;44mx"), std::string::npos) << testing::PrintToString(frame.substr(0, 80));
}

// --- The last screen ---------------------------------------------------------

TEST_F(TerminalFrame, RowsInUseEndWithTheLastContentOrAboveTheCursor) {
    device.cursorColumn = 1;
    device.cursorRow = 1;
    // With the cursor in column 1 its own row does not count, so row 1 gives 0 and row 20 gives
    // 19. Further right it does count. The answer is the larger of this and the last row with
    // content.
    EXPECT_EQ(pc::RowsInUse(device), 0);
    device.cursorRow = 20;
    EXPECT_EQ(pc::RowsInUse(device), 19);
    device.cursorColumn = 5;
    device.cursorRow = 3;
    EXPECT_EQ(pc::RowsInUse(device), 3);
    Put(1, 22, "credits", 0x07);
    EXPECT_EQ(pc::RowsInUse(device), 22);
    Put(1, 22, "       ", 0x10);  // blanks on blue still show
    EXPECT_EQ(pc::RowsInUse(device), 22);
}

TEST_F(TerminalFrame, PlainLastScreenHasNoEscapesAndNoTrailingBlanks) {
    Put(1, 1, "Article Missing!", 0x07);
    Put(3, 3, "\x01 \xC4\xC4", 0x1F);
    device.cursorColumn = 1;
    device.cursorRow = 4;
    // The cursor at the start of row 4 gives three rows. The empty second row stays as a bare line
    // end, and the two blanks before the text in row 3 are kept, as only trailing ones go.
    EXPECT_EQ(pc::PrintableScreen(device, false, pc::TermColours{ColourDepth::TRUE_COLOUR}),
              "Article Missing!\n\n  \u263A \u2500\u2500\n");
}

TEST_F(TerminalFrame, ColouredLastScreenResetsAtEveryLineEnd) {
    Put(1, 1, "^C", 0x07);
    device.cursorColumn = 1;
    device.cursorRow = 2;
    // The reset comes before the line end, so no colour runs on into the next line or the shell's
    // prompt.
    EXPECT_EQ(pc::PrintableScreen(device, true, pc::TermColours{ColourDepth::PALETTE_16}),
              "\x1B[37;40m^C\x1B[0m\n");
}

}  // namespace
