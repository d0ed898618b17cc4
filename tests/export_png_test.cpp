// The export's PNG path: pictures drawn straight from cells and deflated by
// libdeflate decode, through libpng, to what the renderer draws.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <functional>
#include <random>

#include "display/vga_setup.h"
#include "export/indexed_png.h"
#include "export/issue_content.h"
#include "export/screen_pictures.h"
#include "pc/device.h"
#include "pc/host.h"
#include "pc/render.h"
#include "support/machine_fixture.h"

namespace {

using exports::IndexedPicture;

struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

Decoded DecodePng(const std::string& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded out;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        out.pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    return out;
}

std::vector<uint32_t> Colours(const IndexedPicture& picture) {
    std::vector<uint32_t> colours;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) colours.push_back(picture.palette[picture.At(x, y)]);
    return colours;
}

class ExportPng : public testing_support::MachineTest {};

// Every code under many attributes (blink and bright included), and real
// pieces: the first, the shortest, the tallest.
TEST_F(ExportPng, GalleryPicturesDecodeToTheRenderersPixels) {
    exports::IssueContent content;
    std::string error;
    ASSERT_TRUE(exports::LoadIssueContent(content, error)) << error;
    exports::GalleryPiece every;
    every.name = "every code";
    every.rows = 64;
    for (int i = 0; i < every.rows * pc::SCREEN_COLUMNS; ++i) {
        every.cells.push_back(static_cast<char>(i & 0xFF));
        every.cells.push_back(static_cast<char>((i * 37 + i / 256) & 0xFF));
    }
    const auto byRows = [](const exports::GalleryPiece& a, const exports::GalleryPiece& b) {
        return a.rows < b.rows;
    };
    const exports::GalleryPiece* pieces[] = {
        &every, &content.gallery.front(),
        &*std::min_element(content.gallery.begin(), content.gallery.end(), byRows),
        &*std::max_element(content.gallery.begin(), content.gallery.end(), byRows)};
    for (const exports::GalleryPiece* piece : pieces) {
        const IndexedPicture picture = exports::RenderGalleryScreen(*piece);
        // The viewer's look: the magazine's font on the standard palette.
        pc::SetTextMode();
        display::LoadGaugeGlyphs();
        pc::TextDevice standard;
        pc::SetTextMode(standard);
        pc::CellView view;
        view.cells = reinterpret_cast<const uint8_t*>(piece->cells.data());
        view.rows = piece->rows;
        view.font = pc::TheMachine().device.font.data();
        view.dac = standard.dac.data();
        view.cellWidth = 8;
        std::vector<uint32_t> drawn(static_cast<std::size_t>(pc::FrameWidth(8)) * piece->rows *
                                    pc::GLYPH_HEIGHT);
        pc::RenderCells(view, drawn.data());
        const Decoded decoded = DecodePng(exports::EncodePng(picture));
        ASSERT_TRUE(decoded.ok) << piece->name;
        EXPECT_EQ(decoded.width, 640) << piece->name;
        EXPECT_EQ(decoded.height, piece->rows * 16) << piece->name;
        EXPECT_TRUE(decoded.pixels == drawn) << piece->name;
    }
}

// The built-in screens, 9-dot ones among them, and their 4:3 doubles: the
// closing picture is left on the machine's screen to draw again.
TEST_F(ExportPng, BuiltInScreensDecodeToWhatTheyHold) {
    const std::vector<exports::ScreenPicture> screens = exports::RenderBuiltInScreens();
    std::vector<uint32_t> closing;
    pc::RenderDevice(pc::TheMachine().device, closing, true, false);
    ASSERT_EQ(screens.back().name, "closing");
    EXPECT_EQ(Colours(screens.back().picture), closing);
    for (const exports::ScreenPicture& s : screens) {
        for (const IndexedPicture& picture : {s.picture, exports::FourThreeDouble(s.picture)}) {
            const Decoded decoded = DecodePng(exports::EncodePng(picture));
            ASSERT_TRUE(decoded.ok) << s.name;
            EXPECT_EQ(decoded.width, picture.width) << s.name;
            EXPECT_TRUE(decoded.pixels == Colours(picture)) << s.name << " " << picture.width;
        }
    }
}

IndexedPicture Filled(int width, int height, const std::function<uint8_t(int, int)>& index) {
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    for (uint32_t i = 0; i < 16; ++i) picture.palette.push_back(i * 0x0F0F0F + 0x050000);
    picture.Allocate();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Line(y)[x / 2] |= static_cast<uint8_t>(index(x, y) << (x % 2 ? 0 : 4));
    return picture;
}

// What text screens never hold: noise (literals only), one colour (a
// single literal and copies), an odd width, repeats further back than the
// window, a picture of one pixel.
TEST(ExportPngEncoder, UnusualPicturesRoundTrip) {
    std::mt19937 random(7);
    std::vector<uint8_t> noise(640 * 200);
    for (uint8_t& v : noise) v = static_cast<uint8_t>(random() & 0xF);
    const struct {
        const char* name;
        IndexedPicture picture;
    } cases[] = {
        {"noise", Filled(640, 200, [&](int x, int y) { return noise[y * 640 + x]; })},
        {"one colour", Filled(640, 400, [](int, int) { return uint8_t{9}; })},
        {"odd width",
         Filled(77, 31, [](int x, int y) { return static_cast<uint8_t>((x * y + x / 3) & 0xF); })},
        {"far repeats",
         Filled(640, 300,
                [&](int x, int y) { return y % 150 < 40 ? noise[(y % 150) * 640 + x] : uint8_t{0}; })},
        {"one pixel", Filled(1, 1, [](int, int) { return uint8_t{15}; })},
    };
    for (const auto& c : cases) {
        const std::string png = exports::EncodePng(c.picture);
        const Decoded decoded = DecodePng(png);
        ASSERT_TRUE(decoded.ok) << c.name;
        EXPECT_EQ(decoded.height, c.picture.height) << c.name;
        EXPECT_TRUE(decoded.pixels == Colours(c.picture)) << c.name;
        EXPECT_EQ(png, exports::EncodePng(c.picture)) << c.name;  // the same bytes every time
    }
}

}  // namespace
