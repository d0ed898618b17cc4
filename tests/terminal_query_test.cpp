// What the terminal answers before the first frame: each reply form as the
// decoder and the query parser take it, whole, in pieces and between typed
// keys; the colours chosen from the answers; the menus' two entries kept
// legible in a terminal's own 16 colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/term_colour.h"
#include "platform/terminal/term_query.h"

namespace {

using namespace platform;
using pc::ColourDepth;

// Follows a terminal's replies from raw bytes to the colours used for drawing. Feed runs input
// through the decoder, hands REPLY events to TakeReply, which fills a TermAnswers, and keeps the
// rest as typed text, so a reply that leaks into the keys or a key lost in a reply shows up.
// ChooseTermColours then weighs the answers against the user's option and the environment to get a
// depth and a palette. SideBySideColours finally picks codes for two colours that must stay
// distinguishable on that palette.
constexpr int64_t MS = 1'000'000;

// xterm's own 16 colours, as xterm 379 reports them.
constexpr pc::AnsiPalette XTERM = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                   0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Feeds the pieces one millisecond apart, as the start-up wait does: the
// replies into the answers, everything else kept as typed.
struct Fed {
    TermAnswers answers;
    // A key without a character code is kept as ?, so Up and Alt+P look the same here.
    std::string typed;  // the keys' character codes, wheel notches as ^ and v
};

// Time starts at 0 and the first piece arrives at 1 ms. One decoder serves all the pieces, so a
// reply cut anywhere between them has to be joined by what it holds.
Fed Feed(const std::vector<std::string>& pieces) {
    Fed fed;
    InputDecoder decoder;
    int64_t now = 0;
    auto take = [&](const std::vector<TermEvent>& events) {
        for (const TermEvent& e : events) {
            if (e.kind == TermEvent::Kind::REPLY)
                TakeReply(fed.answers, e.reply);
            else if (e.kind == TermEvent::Kind::KEY)
                fed.typed += static_cast<char>(e.key.charCode ? e.key.charCode : '?');
            else
                fed.typed += e.kind == TermEvent::Kind::WHEEL_UP ? '^' : 'v';
        }
    };
    for (const std::string& piece : pieces) take(DecodeInput(decoder, piece, now += MS));
    // A last call without bytes, one timeout after the last piece, releases what is still held: a
    // lone Esc P comes out as Alt+P only here.
    take(DecodeInput(decoder, "", now + ESCAPE_TIMEOUT_NS));
    return fed;
}

const std::string DA1 = "\x1B[?64;1;2;6;9;15;16;17;18;21;22;28c";
// The answer to the direct colour probe in xterm's form: colons between the parts and an empty
// colour space field before 1:2:3.
const std::string XTERM_SGR = "\x1BP1$r0;48:2::1:2:3m\x1B\\";

// The end is either ST, Esc and a backslash, or BEL; terminals use both.
std::string Osc4(int index, const std::string& colour, const std::string& end = "\x1B\\") {
    return "\x1B]4;" + std::to_string(index) + ";rgb:" + colour + end;
}

TEST(TerminalQuery, TheQueriesEndWithTheSentinel) {
    const std::string q = TerminalQueries();
    EXPECT_NE(q.find("\x1BP+q524742\x1B\\"), std::string::npos);  // RGB
    EXPECT_NE(q.find("\x1BP+q436F\x1B\\"), std::string::npos);    // Co
    // The probe sets background 1,2,3, asks for the current attributes and resets them at once, so
    // the odd colour doesn't stay on for later output.
    EXPECT_NE(q.find("\x1B[48;2;1;2;3m\x1BP$qm\x1B\\\x1B[m"), std::string::npos);
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(q.find("\x1B]4;" + std::to_string(i) + ";?\x1B\\"), std::string::npos);
    // The attributes request has to come last: its reply then tells that no more answers are to be
    // expected, even from a terminal that skipped the others.
    EXPECT_TRUE(q.ends_with("\x1B[c"));
}

TEST(TerminalQuery, RepliesBecomeAnswersAndNeverKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        // What DescribeAnswers gives after its fixed prefix. A dash means no answer, which is
        // different from a no.
        std::string answers;
        std::string typed;
    };
    // Capability values are hex text: 323536 reads "256" and 3136 reads "16", while an odd number
    // of digits or a Z leaves the answer unset. An Esc inside a string may be its end, as with
    // rxvt-unicode, or the start of a key: before [B it drops the string and gives Down, the ?
    // before z. The overlong string has 5 + 300 bytes; LONGEST_HELD_BYTES of them are dropped and
    // the other zeros come out as typed.
    const std::vector<Case> cases = {
        {"nothing", {}, "attributes no, RGB -, Co -, direct SGR -, palette 0 of 16", ""},
        {"only DA1", {DA1}, "attributes yes, RGB -, Co -, direct SGR -, palette 0 of 16", ""},
        {"DA2 is not the sentinel",
         {"\x1B[>41;379;0c"},
         "attributes no, RGB -, Co -, direct SGR -, palette 0 of 16",
         ""},
        {"XTGETTCAP known",
         {"\x1BP1+r524742\x1B\\\x1BP1+r436F=323536\x1B\\", DA1},
         "attributes yes, RGB yes, Co 256, direct SGR -, palette 0 of 16",
         ""},
        {"XTGETTCAP with a value for RGB, lower-case hex",
         {"\x1BP1+r524742=382F382F38\x1B\\\x1BP1+r436f=3136\x1B\\"},
         "attributes no, RGB yes, Co 16, direct SGR -, palette 0 of 16",
         ""},
        {"XTGETTCAP not known",
         {"\x1BP0+r524742\x1B\\\x1BP0+r436F\x1B\\", DA1},
         "attributes yes, RGB no, Co -, direct SGR -, palette 0 of 16",
         ""},
        {"XTGETTCAP broken hex",
         {"\x1BP1+r52474\x1B\\\x1BP1+r436F=3Z\x1B\\"},
         "attributes no, RGB -, Co -, direct SGR -, palette 0 of 16",
         ""},
        {"DECRQSS, xterm's colon form",
         {XTERM_SGR},
         "attributes no, RGB -, Co -, direct SGR yes, palette 0 of 16",
         ""},
        {"DECRQSS, semicolons",
         {"\x1BP1$r48;2;1;2;3m\x1B\\"},
         "attributes no, RGB -, Co -, direct SGR yes, palette 0 of 16",
         ""},
        {"DECRQSS, dropped to 256 colours",
         {"\x1BP1$r0;48;5;16m\x1B\\"},
         "attributes no, RGB -, Co -, direct SGR no, palette 0 of 16",
         ""},
        {"DECRQSS refused",
         {"\x1BP0$r\x1B\\"},
         "attributes no, RGB -, Co -, direct SGR no, palette 0 of 16",
         ""},
        {"OSC 4, four digits and ST",
         {Osc4(7, "e5e5/e5e5/e5e5"), Osc4(15, "ffff/ffff/ffff")},
         "attributes no, RGB -, Co -, direct SGR -, palette 2 of 16",
         ""},
        {"OSC 4, two digits and BEL",
         {Osc4(0, "00/00/00", "\a")},
         "attributes no, RGB -, Co -, direct SGR -, palette 1 of 16",
         ""},
        {"OSC 4 without its index (tmux 3.3) or out of range",
         {"\x1B]4;rgb:e5e5/e5e5/e5e5\x1B\\", Osc4(16, "ff/ff/ff"), Osc4(3, "ff/ff"), Osc4(4, "fffff/0/0")},
         "attributes no, RGB -, Co -, direct SGR -, palette 0 of 16",
         ""},
        {"other strings are swallowed",
         {"\x1B]11;rgb:0000/0000/0000\x1B\\\x1BP>|XTerm(379)\x1B\\"},
         "attributes no, RGB -, Co -, direct SGR -, palette 0 of 16",
         ""},
        {"split across reads",
         {"\x1BP", "1$r0;48:2::1", ":2:3m\x1B", "\\\x1B]4;1", "2;rgb:5c5c/5c5c/ffff\x1B\\\x1B[?6", "4;1c"},
         "attributes yes, RGB -, Co -, direct SGR yes, palette 1 of 16",
         ""},
        {"interleaved with typed keys",
         {"n" + XTERM_SGR + "y", "\x1B[A" + Osc4(1, "cdcd/0000/0000") + "\x1B[<64;1;1M", "q" + DA1 + "x"},
         "attributes yes, RGB -, Co -, direct SGR yes, palette 1 of 16",
         "ny?^qx"},
        {"rxvt-unicode's replies, each ended by a lone ESC",
         {"\x1B]4;7;rgb:e5e5/e5e5/e5e5\x1B\x1B]4;8;rgb:4d4d/4d4d/4d4d\x1B", "\x1B[?1;2c"},
         "attributes yes, RGB -, Co -, direct SGR -, palette 2 of 16",
         ""},
        {"a string cut short by a key's sequence",
         {"\x1B]4;1;rgb:cd\x1B[Bz"},
         "attributes no, RGB -, Co -, direct SGR -, palette 0 of 16",
         "?z"},
        {"a string past the longest is dropped there, the rest read anew",
         {"\x1BP1$r" + std::string(300, '0'), "k"},
         "attributes no, RGB -, Co -, direct SGR -, palette 0 of 16",
         std::string(305 - LONGEST_HELD_BYTES, '0') + "k"},
        {"Alt+P and Alt+] are still keys",
         {"\x1BP"},
         "attributes no, RGB -, Co -, direct SGR -, palette 0 of 16",
         "?"},
    };
    for (const Case& c : cases) {
        const Fed fed = Feed(c.pieces);
        EXPECT_EQ(DescribeAnswers(fed.answers), "terminal answers: " + c.answers) << c.name;
        // Checked for every case, as a reply must leave no stray characters behind and must not
        // swallow keys typed around it.
        EXPECT_EQ(fed.typed, c.typed) << c.name;
    }
}

TEST(TerminalQuery, PaletteRepliesGiveTheColours) {
    // Channels come with one, two or four digits and are scaled to eight bits: e5e5 becomes E5, 5c
    // stays 5C and a single c becomes CC.
    const Fed fed = Feed({Osc4(7, "e5e5/e5e5/e5e5"), Osc4(12, "5c/5c/ff", "\a"), Osc4(3, "c/d/e")});
    EXPECT_EQ(fed.answers.palette[7], 0xE5E5E5u);
    EXPECT_EQ(fed.answers.palette[12], 0x5C5CFFu);
    EXPECT_EQ(fed.answers.palette[3], 0xCCDDEEu);
    // An entry nobody answered for stays unset; a reply of black, by contrast, counts as told.
    EXPECT_FALSE(fed.answers.palette[0]);
}

TEST(TerminalQuery, ColoursFromTheOptionThenTheAnswersThenTheHints) {
    // Each one but none sets a single field, so a row shows the effect of that answer alone.
    TermAnswers none, onlyDa1, direct, directRefused, co256, co8, rgbNo;
    onlyDa1.attributes = true;
    direct.directSgr = true;
    // An explicit false is a refusal and overrules COLORTERM; an unset field leaves COLORTERM in
    // force.
    directRefused.directSgr = false;
    co256.colours = 256;
    co8.colours = 8;
    rgbNo.rgb = false;
    struct Case {
        const char* name;
        const TermAnswers& answers;
        // Empty when the user gave no option; a null colorterm below stands for an unset variable.
        const char* option;
        const char* colorterm;
        const char* term;
        ColourDepth depth;
    };
    // Rows differ in one input where possible. Co 8 beats a TERM that promises 256, and a missing
    // RGB capability beats COLORTERM, but Co 256 doesn't: it says nothing about direct colour, so
    // COLORTERM still decides.
    const Case cases[] = {
        {"nothing answers: COLORTERM", none, "", "truecolor", "xterm", ColourDepth::TRUE_COLOUR},
        {"nothing answers: TERM", onlyDa1, "", nullptr, "xterm-256color", ColourDepth::PALETTE_256},
        {"nothing answers: 16", onlyDa1, "", nullptr, "xterm", ColourDepth::PALETTE_16},
        {"the direct SGR kept", direct, "", nullptr, "xterm", ColourDepth::TRUE_COLOUR},
        {"the option wins", direct, "16", nullptr, "xterm", ColourDepth::PALETTE_16},
        {"the option wins over nothing", none, "256", nullptr, "linux", ColourDepth::PALETTE_256},
        {"refused: COLORTERM is wrong", directRefused, "", "truecolor", "xterm", ColourDepth::PALETTE_16},
        {"refused: TERM still counts", directRefused, "", "truecolor", "xterm-256color",
         ColourDepth::PALETTE_256},
        {"Co 256", co256, "", nullptr, "xterm", ColourDepth::PALETTE_256},
        {"Co 8", co8, "", nullptr, "xterm-256color", ColourDepth::PALETTE_16},
        {"no RGB capability", rgbNo, "", "truecolor", "xterm", ColourDepth::PALETTE_16},
        {"Co alone: COLORTERM still tells direct colour", co256, "", "truecolor", "xterm",
         ColourDepth::TRUE_COLOUR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseTermColours(c.answers, c.option, c.colorterm, c.term).depth, c.depth) << c.name;
}

TEST(TerminalQuery, ThePaletteTakesWhatWasTold) {
    TermAnswers some, none;
    some.palette[7] = 0xE5E5E5;
    const pc::TermColours colours = ChooseTermColours(some, "16", nullptr, "xterm");
    EXPECT_EQ(colours.palette[7], 0xE5E5E5u);
    EXPECT_EQ(colours.palette[8], pc::VGA_ANSI_PALETTE[8]);  // the VGA's where not told
    // One answer out of sixteen is enough for paletteTold, although the other entries are filled
    // in.
    EXPECT_TRUE(colours.paletteTold);
    EXPECT_FALSE(ChooseTermColours(none, "", nullptr, "xterm").paletteTold);
    EXPECT_TRUE(ChooseTermColours(none, "", nullptr, "linux").paletteTold);  // the console's is the VGA's
}

TEST(TerminalColour, ContrastRatioIsWcags) {
    // Black and white give the largest ratio, (1 + 0.05) / (0 + 0.05) = 21. White is second here
    // and first below, so the order of the arguments doesn't matter.
    EXPECT_NEAR(pc::ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(pc::ContrastRatio(0xFFFFFF, 0xE5E5E5), 1.26, 0.01);  // xterm's 15 and 7
    EXPECT_NEAR(pc::ContrastRatio(0xFFFFFF, 0xAAAAAA), 2.32, 0.01);  // the VGA's
    EXPECT_DOUBLE_EQ(pc::ContrastRatio(0x123456, 0x123456), 1.0);
}

// The menus' full glow: the plain entries grey 42, the highlighted one white.
TEST(TerminalColour, TheMenusPairStaysLegibleInTheTerminalsColours) {
    constexpr uint32_t PLAIN = 0xAAAAAA, LIT = 0xFFFFFF;
    // White against this C0C0C0 has a ratio of only about 1.8, against 808080 about 3.9. The
    // nearest grey to AAAAAA is therefore the one that can't be used.
    pc::AnsiPalette lightGrey = pc::VGA_ANSI_PALETTE;  // a theme whose 7 is light, 8 mid grey
    lightGrey[7] = 0xC0C0C0;
    lightGrey[8] = 0x808080;
    // Entries 0 to 14 are all E0E0E0, so no choice for the plain colour reads against white.
    pc::AnsiPalette flat = pc::VGA_ANSI_PALETTE;  // nothing but greys near white
    for (uint32_t& c : flat) c = 0xE0E0E0;
    flat[15] = 0xFFFFFF;
    struct Case {
        const char* name;
        pc::TermColours colours;
        // Codes in the palette of the chosen depth: 0 to 15 with 16 colours, 0 to 255 with 256.
        uint32_t plain, lit;
    };
    // In the VGA's palette 7 is AAAAAA itself and its 2.32 against white is enough. Untold, 7
    // might be xterm's E5E5E5 with 1.26, so 8 is taken. With xterm's palette told, 7F7F7F is
    // nearer to AAAAAA than E5E5E5 anyway. In the flat palette the search falls back to the
    // nearest entry, and among equals that is the first, 0. With 256 colours, 248 is the grey
    // A8A8A8 and 231 is white.
    const Case cases[] = {
        {"the VGA's, told (the Linux console)", {ColourDepth::PALETTE_16, pc::VGA_ANSI_PALETTE, true}, 7, 15},
        {"not told: it must read in xterm's 7 too",
         {ColourDepth::PALETTE_16, pc::VGA_ANSI_PALETTE, false},
         8,
         15},
        {"xterm's: the nearest already differ", {ColourDepth::PALETTE_16, XTERM, true}, 8, 15},
        {"a light 7: the mid grey instead", {ColourDepth::PALETTE_16, lightGrey, true}, 8, 15},
        {"no pair keeps it: the nearest", {ColourDepth::PALETTE_16, flat, true}, 0, 15},
        {"256 colours are left alone", {ColourDepth::PALETTE_256, lightGrey, true}, 248, 231},
    };
    for (const Case& c : cases) {
        const auto codes = pc::SideBySideColours(PLAIN, LIT, c.colours);
        EXPECT_EQ(codes[0], c.plain) << c.name;
        EXPECT_EQ(codes[1], c.lit) << c.name;
    }
    // A pair the magazine itself shows alike stays as near as it can be.
    pc::TermColours light{ColourDepth::PALETTE_16, lightGrey, true};
    // Both greys are nearest to C0C0C0, entry 7. Their own contrast is hardly above 1, so they may
    // share a code instead of being forced apart.
    EXPECT_EQ(pc::SideBySideColours(0xAAAAAA, 0xB0B0B0, light)[0], 7u);
    EXPECT_EQ(pc::SideBySideColours(0xAAAAAA, 0xB0B0B0, light)[1], 7u);
}

}  // namespace
