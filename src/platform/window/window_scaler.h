// Sharp scaling of the adapter's frame to the window: every output pixel
// is the area of the frame it covers, so a frame pixel becomes a whole
// number of output pixels plus at most one mixed pixel at each edge (an
// integer scale with smoothing only for the remainder). No blur, and
// nothing shimmers when the picture changes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// One axis: output pixel i shows source[index[i]] weighted weight[i]/256,
// the rest from source[index[i] + 1].
struct AxisMap {
    std::vector<int> index;
    std::vector<uint16_t> weight;
    bool whole = true;  // every weight 256: a whole number of output pixels each
};

AxisMap MapAxis(int sourceLength, int destLength);

// The output range [first, end) that source range [sourceFirst, sourceEnd)
// shows in.
void DestSpan(const AxisMap& map, int sourceFirst, int sourceEnd, int& first, int& end);

struct Scaler {
    int sourceWidth = 0, sourceHeight = 0, destWidth = 0, destHeight = 0;
    AxisMap x, y;
    std::vector<uint32_t> rows;       // source rows scaled across, destWidth each
    std::vector<uint8_t> sameAsNext;  // source row equals the next (as of the last scale)
};

void PrepareScaler(Scaler& scaler, int sourceWidth, int sourceHeight, int destWidth, int destHeight);

// Writes output pixels [x0, x1) x [y0, y1) of the scaled source (0x00RRGGBB,
// sourceWidth per row) to dest, whose rows are destPitch pixels apart and
// whose pixel (0, 0) is the scaled picture's top left.
void ScaleRegion(Scaler& scaler, const uint32_t* source, uint32_t* dest, int destPitch, int x0, int y0,
                 int x1, int y1);

// The same from text colour numbers (pc::RenderCellColours) shown in
// colours: the picture ScaleRegion makes of the frame in those colours.
void ScaleColourRegion(Scaler& scaler, const uint8_t* numbers, const std::array<uint32_t, 16>& colours,
                       uint32_t* dest, int destPitch, int x0, int y0, int x1, int y1);

// a weighted weight/256 against b.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t other = 256 - weight;
    const uint32_t redBlue = (((a & 0xFF00FF) * weight + (b & 0xFF00FF) * other) >> 8) & 0xFF00FF;
    const uint32_t green = (((a & 0x00FF00) * weight + (b & 0x00FF00) * other) >> 8) & 0x00FF00;
    return redBlue | green;
}

}  // namespace platform
