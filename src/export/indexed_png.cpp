#include "export/indexed_png.h"

#include <png.h>
#include <zlib.h>

#include <stdexcept>

namespace exports {
namespace {

// Level 7 keeps every gallery picture smaller than other converters'
// level-6 files (which also split the data into many IDAT chunks) at well
// under twice the time of level 6; filters only cost time on palette rows.
constexpr int DEFLATE_LEVEL = 7;
constexpr png_size_t IDAT_BYTES = 1 << 20;

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

}  // namespace

PaletteIndex::PaletteIndex(const uint32_t (&colours)[16]) {
    for (uint32_t c : colours) {
        std::size_t i = 0;
        while (i < palette.size() && palette[i] != c) ++i;
        if (i == palette.size()) palette.push_back(c);
        const std::size_t slot = Slot(c);
        if (byTopBits[slot] == 0xFF) byTopBits[slot] = static_cast<uint8_t>(i);
    }
}

uint8_t PaletteIndex::Of(uint32_t colour) const {
    const uint8_t guess = byTopBits[Slot(colour)];
    if (guess != 0xFF && palette[guess] == colour) return guess;
    std::size_t i = 0;
    while (i + 1 < palette.size() && palette[i] != colour) ++i;
    return static_cast<uint8_t>(i);
}

void PaletteIndex::Convert(const uint32_t* pixels, std::size_t count, uint8_t* indices) const {
    for (std::size_t p = 0; p < count; ++p) indices[p] = Of(pixels[p]);
}

IndexedPicture FourThreeDouble(const IndexedPicture& picture) {
    IndexedPicture big;
    big.width = picture.width * 2;
    big.height = big.width * 3 / 4;
    big.palette = picture.palette;
    big.pixels.resize(static_cast<std::size_t>(big.width) * big.height);
    for (int y = 0; y < big.height; ++y) {
        const uint8_t* in =
            picture.pixels.data() + static_cast<std::size_t>(y * picture.height / big.height) * picture.width;
        uint8_t* out = big.pixels.data() + static_cast<std::size_t>(y) * big.width;
        for (int x = 0; x < picture.width; ++x) out[2 * x] = out[2 * x + 1] = in[x];
    }
    return big;
}

std::string EncodePng(const IndexedPicture& picture) {
    std::string bytes;
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer.png) writer.info = png_create_info_struct(writer.png);
    if (!writer.info) throw std::runtime_error("out of memory for a PNG");
    std::vector<png_color> palette;
    for (uint32_t c : picture.palette)
        palette.push_back(
            {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) + 1) / 2;
    std::vector<png_byte> row(rowBytes);
    if (setjmp(png_jmpbuf(writer.png))) throw std::runtime_error("libpng failed");
    png_set_write_fn(writer.png, &bytes, AppendToString, NoFlush);
    png_set_IHDR(writer.png, writer.info, picture.width, picture.height, 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(writer.png, writer.info, palette.data(), static_cast<int>(palette.size()));
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(writer.png, DEFLATE_LEVEL);
    png_set_compression_buffer_size(writer.png, IDAT_BYTES);
    png_write_info(writer.png, writer.info);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* in = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        for (std::size_t b = 0; b < rowBytes; ++b) {
            const uint8_t high = in[2 * b];
            const uint8_t low = 2 * b + 1 < static_cast<std::size_t>(picture.width) ? in[2 * b + 1] : 0;
            row[b] = static_cast<png_byte>(high << 4 | low);
        }
        png_write_row(writer.png, row.data());
    }
    png_write_end(writer.png, nullptr);
    return bytes;
}

}  // namespace exports
