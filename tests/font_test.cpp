// The adapter's built-in font is console-data's VGA font in code page 437
// order.
#include <gtest/gtest.h>

#include <algorithm>

#include "font/psf.h"
#include "pc/vga_tables.h"

namespace {

const uint8_t* Glyph(int code) {
    return pc::DEFAULT_FONT + code * pc::GLYPH_HEIGHT;
}

TEST(Font, BuiltInFontIsTheConsoleFont) {
    std::vector<uint8_t> glyphs;
    std::string error;
    ASSERT_TRUE(font::LoadCp437Font(GLIMMOX_PSF_FONT, glyphs, error)) << error;
    ASSERT_EQ(glyphs.size(), static_cast<std::size_t>(pc::FONT_BYTES));
    EXPECT_TRUE(std::equal(glyphs.begin(), glyphs.end(), pc::DEFAULT_FONT));
}

TEST(Font, CodePageShapes) {
    EXPECT_TRUE(std::all_of(Glyph(219), Glyph(220), [](uint8_t row) { return row == 0xFF; })) << "full block";
    EXPECT_TRUE(std::all_of(Glyph(32), Glyph(33), [](uint8_t row) { return row == 0; })) << "blank";
    // The upper and lower half blocks fill the cell between them exactly.
    for (int line = 0; line < pc::GLYPH_HEIGHT; ++line) {
        EXPECT_EQ(Glyph(223)[line] ^ Glyph(220)[line], 0xFF) << "scan line " << line;
        EXPECT_TRUE(Glyph(223)[line] == 0 || Glyph(223)[line] == 0xFF);
    }
    EXPECT_EQ(Glyph(223)[0], 0xFF);
    EXPECT_NE(std::count(Glyph(1), Glyph(2), 0), 16) << "code 1 is the smiling face, not a blank";
}

}  // namespace
