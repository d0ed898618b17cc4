// Pictures of text screens as palette PNGs: a text screen shows at most 16
// colours, so four bits a pixel hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace exports {

// Held the way the PNG stores it: each scan line a filter byte (0, none)
// and two pixels a byte, the left one in the high nibble.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB, at most 16
    std::vector<uint8_t> lines;

    std::size_t LineBytes() const { return 1 + (static_cast<std::size_t>(width) + 1) / 2; }
    void Allocate() { lines.assign(LineBytes() * static_cast<std::size_t>(height), 0); }
    uint8_t* Line(int y) { return lines.data() + LineBytes() * static_cast<std::size_t>(y) + 1; }
    const uint8_t* Line(int y) const { return lines.data() + LineBytes() * static_cast<std::size_t>(y) + 1; }
    uint8_t At(int x, int y) const { return Line(y)[x / 2] >> (x % 2 ? 0 : 4) & 0xF; }
};

// The palette is the 16 text colours given in their order, duplicates
// merged (the menus' greys equal colours 7 and 15).
struct PaletteIndex {
    explicit PaletteIndex(const uint32_t (&colours)[16]);
    uint8_t Of(uint32_t colour) const;  // a colour not in the palette: the last entry
    std::vector<uint32_t> palette;
};

// Twice as wide and three quarters of that high: the 4:3 shape a monitor
// gave the 80 x 25 screen, rows repeated to the nearest.
IndexedPicture FourThreeDouble(const IndexedPicture& picture);

// The PNG file's bytes: bit depth 4, no filter, no time stamp, one IDAT.
std::string EncodePng(const IndexedPicture& picture);

}  // namespace exports
