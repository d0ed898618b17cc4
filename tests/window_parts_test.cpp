// The window presenter's parts: the picture's place and shape, the sharp
// scaler, which cells a change must redraw, X keys as PC keys, and the
// screenshot file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "pc/device.h"
#include "pc/render.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_layout.h"
#include "platform/window/window_scaler.h"
#include "platform/window/window_shot.h"
#include "support/run_glimmox.h"
// Xlib's masks and key symbols last: its macros must not meet our names.
#include <X11/X.h>
#include <X11/keysym.h>

namespace {

// --- Layout ----------------------------------------------------------------

TEST(WindowLayout, PictureKeepsItsShapeAndPlace) {
    // The expected rect is x, y, width and height inside the output. With square, dots stay square
    // instead of being stretched to 4:3; with integer, the frame is enlarged by a whole factor.
    struct Case {
        int outWidth, outHeight, frameWidth;
        bool square, integer;
        platform::PictureRect rect;
    };
    // In 1920 x 1080 the 4:3 picture takes the full height, is 1080 * 4 / 3 = 1440 wide, and
    // centring leaves (1920 - 1440) / 2 = 240 on each side. Square dots of a 720-wide frame are
    // limited by the width instead: 1920 / 720 * 400 gives 1067 lines. With integer the factor is
    // 2, since 3 * 400 lines exceed 1080, and the result is 1440 x 800 even without square.
    const Case cases[] = {
        {1440, 1080, 720, false, false, {0, 0, 1440, 1080}},
        {1440, 1080, 640, false, false, {0, 0, 1440, 1080}},  // 8-dot cells: the same 4:3 picture
        {1920, 1080, 720, false, false, {240, 0, 1440, 1080}},
        {1000, 1000, 640, false, false, {0, 125, 1000, 750}},
        {1920, 1080, 720, true, false, {0, 6, 1920, 1067}},
        {1920, 1080, 640, true, false, {96, 0, 1728, 1080}},
        {1920, 1080, 720, false, true, {240, 140, 1440, 800}},
        {1920, 1080, 640, true, true, {320, 140, 1280, 800}},
        {500, 300, 640, false, true, {50, 0, 400, 300}},  // smaller than the frame: fitted all the same
    };
    for (const Case& c : cases) {
        const platform::PictureRect r =
            platform::PictureLayout(c.outWidth, c.outHeight, c.frameWidth, 400, c.square, c.integer);
        // Comparing the four numbers as one vector makes a failure print the whole rectangle, not
        // just the side that is off.
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
                  (std::vector<int>{c.rect.x, c.rect.y, c.rect.width, c.rect.height}))
            << c.outWidth << "x" << c.outHeight << " frame " << c.frameWidth << (c.square ? " square" : "")
            << (c.integer ? " integer" : "");
    }
}

TEST(WindowLayout, FirstWindowLeavesRoomOnTheDesktop) {
    int w = 0, h = 0;
    // The expected sizes stay within nine tenths of the desktop: 1600 x 1200 allows 1440 x 1080,
    // which is already 4:3.
    platform::ComfortableWindowSize(1600, 1200, 720, 400, false, w, h);
    EXPECT_EQ(w, 1440);
    EXPECT_EQ(h, 1080);
    // Height decides on a wide desktop: 1040 * 0.9 = 936, and 936 * 4 / 3 = 1248 is well below the
    // width's limit of 1728.
    platform::ComfortableWindowSize(1920, 1040, 720, 400, false, w, h);
    EXPECT_EQ(h, 936);
    EXPECT_EQ(w, 1248);
    // 1024 * 0.9 = 921.6 rounds to 922, and square dots then give 922 * 400 / 720 = 512 lines.
    platform::ComfortableWindowSize(1024, 2000, 720, 400, true, w, h);  // a portrait screen: width decides
    EXPECT_EQ(w, 922);
    EXPECT_EQ(h, 512);
}

// --- Scaler ----------------------------------------------------------------

TEST(WindowScaler, BlendWeighsTheTwoColours) {
    // The weight belongs to the first colour and runs from 0 to 256, so both ends must return one
    // colour unaltered.
    EXPECT_EQ(platform::Blend(0x123456, 0xABCDEF, 256), 0x123456u);
    EXPECT_EQ(platform::Blend(0x123456, 0xABCDEF, 0), 0xABCDEFu);
    // Each channel is weighed by itself and the fraction is dropped: 255 * 128 / 256 = 127.5
    // becomes 0x7F in red and in blue.
    EXPECT_EQ(platform::Blend(0xFF0000, 0x0000FF, 128), 0x7F007Fu);
    // The two weights add up to 256, so blending a colour with itself must not darken it, whatever
    // the weight.
    EXPECT_EQ(platform::Blend(0xFFFFFF, 0xFFFFFF, 77), 0xFFFFFFu);
}

// Every source pixel shows as whole output pixels with at most one mixed
// pixel at each edge, and gets its share of the output.
TEST(WindowScaler, EachSourcePixelCoversItsShareWithOneSoftEdge) {
    // The pairs are source and output lengths: uneven enlargements such as 400 to 1080 (2.7 output
    // pixels each), the barely uneven 400 to 401, and the whole factors 1 and 2.
    const std::pair<int, int> sizes[] = {{400, 1080}, {720, 1067}, {640, 921},
                                         {400, 400},  {400, 401},  {640, 1280}};
    for (auto [n, d] : sizes) {
        const platform::AxisMap map = platform::MapAxis(n, d);
        std::vector<double> share(static_cast<std::size_t>(n));
        std::vector<int> mixed(static_cast<std::size_t>(n));
        for (int i = 0; i < d; ++i) {
            // Output pixel i shows source pixel index[i] with weight[i] / 256, and the next source
            // pixel fills the rest. The last source pixel has no next one, so its output pixels
            // must carry the full weight of 256, or share[s + 1] would run past the end.
            const int s = map.index[i];
            share[s] += map.weight[i] / 256.0;
            if (map.weight[i] < 256) {
                share[s + 1] += (256 - map.weight[i]) / 256.0;
                ++mixed[s];
            }
        }
        for (int s = 0; s < n; ++s) {
            // Weights come in steps of 1/256, so a share can miss the exact ratio slightly; 0.01
            // allows for that rounding.
            EXPECT_NEAR(share[s], static_cast<double>(d) / n, 0.01) << n << "->" << d << " pixel " << s;
            EXPECT_LE(mixed[s], 1) << n << "->" << d << " pixel " << s;
        }
        // With a whole factor every source edge falls between two output pixels, so nothing may be
        // mixed.
        if (d % n == 0) {
            for (int i = 0; i < d; ++i) EXPECT_EQ(map.weight[i], 256) << n << "->" << d;
        }
    }
}

// Scaling only the output span of a changed region leaves the picture
// exactly as a scale of the whole frame would.
TEST(WindowScaler, RegionUpdateEqualsWholeScale) {
    const int w = 640, h = 400, dw = 1067, dh = 803;
    // A fixed seed gives the same noise on every run. With random neighbours, an output pixel left
    // out of the update is very likely to show up as a difference.
    std::mt19937 random(7);
    std::vector<uint32_t> frame(static_cast<std::size_t>(w) * h);
    for (uint32_t& p : frame) p = random() & 0xFFFFFF;
    platform::Scaler scaler;
    platform::PrepareScaler(scaler, w, h, dw, dh);
    std::vector<uint32_t> picture(static_cast<std::size_t>(dw) * dh);
    platform::ScaleRegion(scaler, frame.data(), picture.data(), dw, 0, 0, dw, dh);
    // The changed cell is 8 x 16 dots, at column 9 and row 10 counted from 0.
    for (int y = 160; y < 176; ++y)
        for (int x = 72; x < 80; ++x) frame[static_cast<std::size_t>(y) * w + x] = 0xFFFFFF;  // one cell
    int x0, x1, y0, y1;
    // The span must also take in output pixels where the cell is mixed with its neighbours.
    // Without them, old colours would remain along the cell's edges.
    platform::DestSpan(scaler.x, 72, 80, x0, x1);
    platform::DestSpan(scaler.y, 160, 176, y0, y1);
    platform::ScaleRegion(scaler, frame.data(), picture.data(), dw, x0, y0, x1, y1);
    std::vector<uint32_t> whole(static_cast<std::size_t>(dw) * dh);
    platform::ScaleRegion(scaler, frame.data(), whole.data(), dw, 0, 0, dw, dh);
    EXPECT_TRUE(picture == whole);
    // One cell covers about 8 * 1067 / 640 = 13 by 16 * 803 / 400 = 32 output pixels. The limit
    // catches a span that is correct only because it redraws far too much.
    EXPECT_LT((x1 - x0) * (y1 - y0), 20 * 40) << "the span is about one cell";
}

// The output span of a source range is exactly the output pixels that show
// any of it, up or down, at whole and odd scales.
TEST(WindowScaler, SpanIsWhatShowsTheRange) {
    const std::pair<int, int> sizes[] = {{400, 1080}, {720, 1440}, {720, 1067}, {640, 300}, {400, 400}};
    for (auto [n, d] : sizes) {
        const platform::AxisMap map = platform::MapAxis(n, d);
        for (auto [first, end] : {std::pair{0, 1}, {0, n}, {15, 16}, {16, 32}, {n - 1, n}, {7, 7}}) {
            int x0 = 0, x1 = 0;
            platform::DestSpan(map, first, end, x0, x1);
            for (int i = 0; i < d; ++i) {
                const int low = map.index[i], high = low + (map.weight[i] < 256);
                const bool shows = high >= first && low < end;
                EXPECT_EQ(i >= x0 && i < x1, shows)
                    << n << "->" << d << " [" << first << ", " << end << ") output " << i;
            }
        }
    }
}

// Each output pixel from the axis maps alone, with no shortcut.
std::vector<uint32_t> ScaledPixelByPixel(const std::vector<uint32_t>& frame, int w, int h, int dw, int dh) {
    const platform::AxisMap mx = platform::MapAxis(w, dw), my = platform::MapAxis(h, dh);
    std::vector<uint32_t> out(static_cast<std::size_t>(dw) * dh);
    auto across = [&](int row, int x) {
        const uint32_t* line = frame.data() + static_cast<std::size_t>(row) * w;
        const int i = mx.index[x];
        return mx.weight[x] == 256 ? line[i] : platform::Blend(line[i], line[i + 1], mx.weight[x]);
    };
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            const int row = my.index[y];
            out[static_cast<std::size_t>(y) * dw + x] =
                my.weight[y] == 256 ? across(row, x)
                                    : platform::Blend(across(row, x), across(row + 1, x), my.weight[y]);
        }
    return out;
}

// The window's frame of colour numbers seen through the DAC, and the
// screenshot's frame, scaled are the picture pixel for pixel, at any size: blinking ink hidden,
// the cursor, line-graphics ninth columns, ink on paper of the same colour
// and repeated or single scan lines.
TEST(WindowScaler, ColourNumbersShowTheSamePictureAsTheRenderedFrame) {
    pc::TextDevice device;
    pc::SetTextMode(device);
    std::mt19937 random(11);
    for (int i = 0; i < pc::SCREEN_BYTES; i += 2) {
        // Rows blank on their paper, blank on the left only, and full.
        const int row = i / pc::ROW_BYTES, column = i % pc::ROW_BYTES / 2;
        const bool text = row % 3 == 2 || (row % 3 == 1 && column >= 60);
        device.cells[i] = text ? static_cast<uint8_t>(random()) : ' ';
        device.cells[i + 1] = static_cast<uint8_t>(text ? random() : 0x10 * (row % 8));
    }
    device.dac[2 * 3 + 1] = 0;  // green as black: ink on its own paper
    device.dac[57 * 3] = 13;    // a glow's odd level
    device.cursorColumn = 33;
    device.cursorRow = 12;
    struct Case {
        int cellWidth, width, height;
        bool blinkOn;
    };
    for (const Case c : {Case{9, 1440, 1080, true}, Case{9, 1440, 1080, false}, Case{8, 1067, 803, true},
                         Case{9, 500, 301, true}, Case{8, 2560, 1920, false}}) {
        device.cellWidth = c.cellWidth;
        std::vector<uint32_t> frame;
        pc::RenderDevice(device, frame, c.blinkOn, true);
        std::vector<uint8_t> numbers;
        platform::RenderRows(device, 0, pc::SCREEN_ROWS, true, c.blinkOn, numbers);
        const int w = pc::FrameWidth(c.cellWidth);
        platform::Scaler scaler;
        platform::PrepareScaler(scaler, w, pc::FRAME_HEIGHT, c.width, c.height);
        const std::vector<uint32_t> expected =
            ScaledPixelByPixel(frame, w, pc::FRAME_HEIGHT, c.width, c.height);
        std::vector<uint32_t> shot(expected.size()), shown(expected.size());
        platform::ScaleRegion(scaler, frame.data(), shot.data(), c.width, 0, 0, c.width, c.height);
        platform::ScaleColourRegion(scaler, numbers.data(), pc::TextColours(device.dac.data()), shown.data(),
                                    c.width, 0, 0, c.width, c.height);
        EXPECT_TRUE(shot == expected) << c.cellWidth << " dots, " << c.width << "x" << c.height;
        EXPECT_TRUE(shown == expected) << c.cellWidth << " dots, " << c.width << "x" << c.height;
    }
}

// --- Which cells to draw -----------------------------------------------------

class WindowFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::SetTextMode(device);
        Put(60, 15, "introduction", 0x02);
        Put(60, 16, "articles", 0x01);
        Put(1, 25, "issue", 0x47);
        Put(1, 5, "   ", 0x0E);  // yellow ink that draws nothing
        device.cursorColumn = 1;
        device.cursorRow = 17;
        Remember();
    }
    void Remember() {
        std::vector<uint8_t> numbers;
        platform::RenderRows(device, 0, pc::SCREEN_ROWS, true, true, numbers);
        platform::NoteRowColours(shown, numbers, device.cellWidth, 0, pc::SCREEN_ROWS);
        platform::RememberShown(shown, device, true, true);
    }
    void Put(int column, int row, const std::string& text, uint8_t attribute) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int at = (row - 1) * 160 + (column - 1 + static_cast<int>(i)) * 2;
            device.cells[at] = static_cast<uint8_t>(text[i]);
            device.cells[at + 1] = attribute;
        }
    }
    std::vector<int> Box(bool cursorOn = true, bool blinkOn = true) {
        const platform::CellBox b = platform::ChangedCells(device, shown, cursorOn, blinkOn);
        if (b.Empty()) return {};
        return {b.column0, b.row0, b.column1, b.row1};
    }
    pc::TextDevice device;
    platform::ShownFrame shown;
};

TEST_F(WindowFrame, NothingChangedNothingDrawn) {
    EXPECT_EQ(Box(), std::vector<int>{});
}

TEST_F(WindowFrame, ChangedCellsOnly) {
    Put(10, 3, "x", 0x07);
    EXPECT_EQ(Box(), (std::vector<int>{9, 2, 10, 3}));
}

// A palette step draws no cell: it shows again the rows that use the
// colour.
TEST_F(WindowFrame, DacChangeShowsTheRowsInThatColourAgain) {
    auto rows = [&] {
        const platform::CellBox b = platform::RecolouredRows(shown, pc::TextColours(device.dac.data()));
        if (b.Empty()) return std::vector<int>{};
        return std::vector<int>{b.column0, b.row0, b.column1, b.row1};
    };
    device.dac[1 * 3] = 30;  // entry 1: the menu's normal entries
    EXPECT_EQ(Box(), std::vector<int>{});
    EXPECT_EQ(rows(), (std::vector<int>{0, 15, 80, 16}));
    Remember();
    device.dac[4 * 3] = 0;  // a background colour ("issue" on red)
    EXPECT_EQ(rows(), (std::vector<int>{0, 24, 80, 25}));
    Remember();
    device.dac[10 * 3] = 63;  // an entry no text colour shows
    EXPECT_EQ(rows(), std::vector<int>{});
    device.dac[62 * 3] = 0;  // yellow, whose ink draws nothing
    EXPECT_EQ(rows(), std::vector<int>{});
    device.dac[7 * 3] = 0;  // grey: the cursor (its cell's ink) and "issue"; no blank row
    EXPECT_EQ(rows(), (std::vector<int>{0, 16, 80, 25}));
    device.dac[0] = 5;  // the blank screen's black: every row
    EXPECT_EQ(rows(), (std::vector<int>{0, 0, 80, 25}));
}

TEST_F(WindowFrame, CursorBlinkAndMoveRedrawItsCells) {
    // Only the cursor's phase differs from what was remembered, so its one cell, column 1 of row
    // 17, is the whole box.
    EXPECT_EQ(Box(false), (std::vector<int>{0, 16, 1, 17}));
    device.cursorColumn = 80;
    device.cursorRow = 17;
    // Both the cell the cursor left and the one it entered need drawing. The result is a single
    // rectangle, so it spans all 80 columns between them.
    EXPECT_EQ(Box(), (std::vector<int>{0, 16, 80, 17}));
}

TEST_F(WindowFrame, BlinkPhaseRedrawsBlinkingCellsOnly) {
    EXPECT_EQ(Box(true, false), std::vector<int>{});
    // Bit 7 of attribute 0x87 makes the cell blink; the texts from SetUp lack it, which is why the
    // first check finds nothing to draw.
    Put(5, 5, "b", 0x87);
    platform::RememberShown(shown, device, true, true);
    EXPECT_EQ(Box(true, false), (std::vector<int>{4, 4, 5, 5}));
}

TEST_F(WindowFrame, FontOrCellWidthRedrawsEverything) {
    // Glyphs take 16 bytes each, so this flips the fourth line of glyph 65, "A". The texts put on
    // the screen have no capital A, yet a font change redraws all 80 x 25 cells.
    device.font[65 * 16 + 3] ^= 0xFF;
    EXPECT_EQ(Box(), (std::vector<int>{0, 0, 80, 25}));
    platform::RememberShown(shown, device, true, true);
    // A new cell width moves the cells' places in the frame, so redrawing selected cells would not
    // be enough.
    device.cellWidth = 8;
    EXPECT_EQ(Box(), (std::vector<int>{0, 0, 80, 25}));
}

TEST_F(WindowFrame, RowsRenderedInPartsMatchTheWholeFrame) {
    std::vector<uint8_t> parts;
    platform::RenderRows(device, 0, 25, true, true, parts);
    Put(62, 16, "ZZ", 0x4E);
    device.cursorRow = 16;
    platform::RenderRows(device, 15, 17, true, true, parts);
    platform::RenderRows(device, 16, 17, true, true, parts);  // the old cursor row
    std::vector<uint32_t> whole;
    pc::RenderDevice(device, whole, true, true);
    const auto colours = pc::TextColours(device.dac.data());
    std::vector<uint32_t> shown;
    for (const uint8_t number : parts) shown.push_back(colours[number]);
    EXPECT_TRUE(shown == whole);
}

// --- Keys --------------------------------------------------------------------

std::string Describe(const std::optional<pc::KeyEvent>& key) {
    // The text is the character code and the scan code in decimal, with a mark for a break, so
    // Ctrl+C reads "3,46,break".
    if (!key) return "none";
    return std::to_string(key->charCode) + "," + std::to_string(key->scanCode) +
           (key->isBreak ? ",break" : "");
}

// A press is its symbol after the layout and Shift (or AltGr), the key's
// unshifted symbol, and the modifier state.
TEST(WindowKeys, KeyPressesWithoutTextBecomePcKeys) {
    struct Case {
        KeySym keysym, base;
        unsigned state;
        const char* key;
    };
    // A character code of 0 marks a key without a character, told apart by its scan code, which
    // changes with the modifiers: F1 is 59 and Shift+F1 is 84. Ctrl with a letter gives the
    // letter's place in the alphabet, so Ctrl+A is 1. "none" leaves the press to arrive as text.
    const Case cases[] = {
        {XK_Up, XK_Up, 0, "0,72"},
        {XK_Up, XK_Up, ControlMask, "0,141"},
        {XK_Next, XK_Next, 0, "0,81"},
        {XK_Home, XK_Home, Mod1Mask, "0,151"},
        {XK_KP_Up, XK_KP_Up, 0, "0,72"},        // Num Lock off: the cursor block
        {XK_KP_8, XK_KP_Up, Mod2Mask, "none"},  // Num Lock on: its character comes instead
        {XK_KP_Next, XK_KP_Next, 0, "0,81"},
        {XK_KP_Enter, XK_KP_Enter, Mod2Mask, "13,28"},
        {XK_F1, XK_F1, 0, "0,59"},
        {XK_F1, XK_F1, ShiftMask, "0,84"},
        {XK_F10, XK_F10, ControlMask, "0,103"},
        {XK_F11, XK_F11, 0, "0,133"},
        {XK_Return, XK_Return, 0, "13,28"},
        {XK_Escape, XK_Escape, 0, "27,1"},
        {XK_BackSpace, XK_BackSpace, 0, "8,14"},
        {XK_ISO_Left_Tab, XK_Tab, ShiftMask, "0,15"},
        {XK_a, XK_a, 0, "none"},
        {XK_A, XK_a, ShiftMask, "none"},
        {XK_a, XK_a, ControlMask, "1,30"},
        {XK_A, XK_a, ControlMask | ShiftMask, "1,30"},  // the key's code, not the shifted letter's
        {XK_c, XK_c, ControlMask, "3,46,break"},
        {XK_x, XK_x, Mod1Mask, "0,45"},
        {XK_at, XK_q, Mod5Mask, "none"},  // AltGr+Q on a German layout: the layout's character
        {XK_1, XK_1, Mod1Mask, "0,120"},
        {XK_Pause, XK_Pause, ControlMask, "0,0,break"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(platform::PressedKey(c.keysym, c.base, c.state)), c.key)
            << "key symbol 0x" << std::hex << c.keysym << " state 0x" << c.state;
}

TEST(WindowKeys, KeySymbolsTypeTheirCharacters) {
    // X gives Unicode characters the symbol 0x1000000 plus the code point, so 0x10003B1 is U+03B1.
    // Keys that type nothing give 0.
    const std::pair<KeySym, char32_t> cases[] = {
        {XK_a, U'a'},    {XK_A, U'A'},          {XK_space, U' '},  {XK_eacute, U'é'}, {XK_sterling, U'£'},
        {XK_KP_7, U'7'}, {XK_KP_Decimal, U'.'}, {0x10003B1, U'α'},  // Unicode
        {XK_Up, 0},      {XK_Shift_L, 0},       {XK_F1, 0},
    };
    for (const auto& [keysym, ch] : cases)
        EXPECT_EQ(platform::KeySymCharacter(keysym), ch) << "key symbol 0x" << std::hex << keysym;
}

TEST(WindowKeys, TextBecomesCodePage437Characters) {
    // The bytes are UTF-8 for a, Y, é, the euro sign and a space. The space checks that text after
    // a dropped character still comes through.
    const auto keys = platform::TypedKeys("aY\xC3\xA9\xE2\x82\xAC ");
    ASSERT_EQ(keys.size(), 4u);  // the euro sign has no code
    EXPECT_EQ(Describe(keys[0]), "97,30");
    EXPECT_EQ(Describe(keys[1]), "89,21");
    // é is 130 in code page 437 and comes with scan code 0, unlike the letters, whose capital and
    // small forms share a key's code.
    EXPECT_EQ(Describe(keys[2]), "130,0");
    EXPECT_EQ(Describe(keys[3]), "32,57");
}

// --- Screenshots -------------------------------------------------------------

std::pair<int, int> PngSize(const std::string& path) {
    // A PNG starts with 8 signature bytes, then the header chunk's length and type, 4 bytes each,
    // so width is at 16 and height at 20, high byte first. The file must have at least 24 bytes.
    const std::string bytes = testing_support::ReadFile(path);
    auto be32 = [&](std::size_t at) {
        // The casts keep bytes of 0x80 and above from turning negative where char is signed.
        return (static_cast<uint8_t>(bytes[at]) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
               (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(WindowShot, FourByThreeAtTwiceTheWidthUnderAFreeName) {
    const std::string dir = testing_support::MakeTempDir("window-shot");
    // An occupied first number makes the next screenshot take 002, and its text shows later that
    // it was not overwritten.
    std::ofstream(dir + "/glimmox-001.png") << "taken";
    const auto previous = std::filesystem::current_path();
    // Screenshots go to the current directory, which the whole process shares, so the old one is
    // put back before the test ends.
    std::filesystem::current_path(dir);
    pc::TextDevice device;
    pc::SetTextMode(device);
    EXPECT_EQ(platform::SaveScreenshot(device, true, true), "glimmox-002.png");
    device.cellWidth = 8;
    EXPECT_EQ(platform::SaveScreenshot(device, true, true), "glimmox-003.png");
    std::filesystem::current_path(previous);
    EXPECT_EQ(testing_support::ReadFile(dir + "/glimmox-001.png"), "taken");
    // Twice 720 is 1440 and twice 640 is 1280; three quarters of each gives the heights 1080 and
    // 960.
    EXPECT_EQ(PngSize(dir + "/glimmox-002.png"), (std::pair<int, int>{1440, 1080}));
    EXPECT_EQ(PngSize(dir + "/glimmox-003.png"), (std::pair<int, int>{1280, 960}));
}

}  // namespace
