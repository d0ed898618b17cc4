#include "export/indexed_png.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <new>

namespace exports {
namespace {

void PutBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xFF));
}

void PutChunk(std::string& out, const char (&type)[5], const std::string& body) {
    PutBigEndian(out, static_cast<uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += body;
    PutBigEndian(out, libdeflate_crc32(0, out.data() + start, body.size() + 4));
}

// An export runs once: level 9 gives the pictures about 6 % less
// than level 8 at 1.4 times its time; the near-optimal levels (10-12)
// take two to four times as long again.
constexpr int DEFLATE_LEVEL = 9;

// The picture's rows as one zlib stream, compressed whole.
std::string ZlibRows(const std::vector<uint8_t>& rows) {
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(DEFLATE_LEVEL), &libdeflate_free_compressor);
    if (!compressor) throw std::bad_alloc();
    std::string out(libdeflate_zlib_compress_bound(compressor.get(), rows.size()), '\0');
    out.resize(libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), out.data(), out.size()));
    return out;
}

}  // namespace

PaletteIndex::PaletteIndex(const uint32_t (&colours)[16]) {
    for (uint32_t c : colours)
        if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
}

uint8_t PaletteIndex::Of(uint32_t colour) const {
    std::size_t i = 0;
    while (i + 1 < palette.size() && palette[i] != colour) ++i;
    return static_cast<uint8_t>(i);
}

IndexedPicture FourThreeDouble(const IndexedPicture& picture) {
    IndexedPicture big;
    big.width = picture.width * 2;
    big.height = big.width * 3 / 4;
    big.palette = picture.palette;
    big.Allocate();
    for (int y = 0; y < big.height; ++y) {
        const int from = y * picture.height / big.height;
        uint8_t* out = big.Line(y);
        for (int x = 0; x < picture.width; ++x) out[x] = static_cast<uint8_t>(picture.At(x, from) * 0x11);
    }
    return big;
}

std::string EncodePng(const IndexedPicture& picture) {
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(picture.width));
    PutBigEndian(header, static_cast<uint32_t>(picture.height));
    header += std::string("\x04\x03\x00\x00\x00", 5);  // 4 bits, palette, deflate, filters, no interlace
    std::string palette;
    for (uint32_t c : picture.palette) {
        palette.push_back(static_cast<char>(c >> 16 & 0xFF));
        palette.push_back(static_cast<char>(c >> 8 & 0xFF));
        palette.push_back(static_cast<char>(c & 0xFF));
    }
    std::string png = "\x89PNG\r\n\x1A\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "PLTE", palette);
    PutChunk(png, "IDAT", ZlibRows(picture.lines));
    PutChunk(png, "IEND", "");
    return png;
}

}  // namespace exports
