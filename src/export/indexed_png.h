// Pictures of text screens as palette PNGs: a text screen shows at most 16
// colours, so four bits a pixel hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace exports {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB, at most 16
    std::vector<uint8_t> pixels;    // one palette index a pixel, row-major
};

// From rendered pixels (0x00RRGGBB) to palette indices: the palette is the
// 16 text colours given in their order, duplicates merged (the menus'
// greys equal colours 7 and 15).
struct PaletteIndex {
    explicit PaletteIndex(const uint32_t (&colours)[16]);
    uint8_t Of(uint32_t colour) const;  // a colour not in the palette: the last entry
    void Convert(const uint32_t* pixels, std::size_t count, uint8_t* indices) const;
    std::vector<uint32_t> palette;

  private:
    static std::size_t Slot(uint32_t c) { return (c >> 12 & 0xF00) | (c >> 8 & 0xF0) | (c >> 4 & 0xF); }
    std::vector<uint8_t> byTopBits = std::vector<uint8_t>(4096, 0xFF);  // a first guess by the top nibbles
};

// Twice as wide and three quarters of that high: the 4:3 shape a monitor
// gave the 80 x 25 screen, rows repeated to the nearest.
IndexedPicture FourThreeDouble(const IndexedPicture& picture);

// The PNG file's bytes: bit depth 4, no filter, no time stamp.
std::string EncodePng(const IndexedPicture& picture);

}  // namespace exports
