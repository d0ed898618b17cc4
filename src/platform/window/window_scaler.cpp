#include "platform/window/window_scaler.h"

#include <algorithm>

namespace platform {

AxisMap MapAxis(int sourceLength, int destLength) {
    AxisMap map;
    map.index.resize(static_cast<std::size_t>(destLength));
    map.weight.resize(static_cast<std::size_t>(destLength));
    const int64_t n = sourceLength, d = destLength;
    for (int64_t i = 0; i < d; ++i) {
        int64_t first = 0;
        int64_t weight = 256;
        if (d >= n) {
            // Output pixel i covers [i n, (i + 1) n) in 1/d source pixels:
            // at most two source pixels, weighted by their share.
            first = i * n / d;
            const int64_t boundary = (first + 1) * d;
            if ((i + 1) * n > boundary) weight = ((boundary - i * n) * 256 + n / 2) / n;
        } else {
            first = (2 * i + 1) * n / (2 * d);  // smaller than the frame: the nearest pixel
        }
        if (first >= n - 1 && weight < 256) weight = 256;
        map.index[static_cast<std::size_t>(i)] = static_cast<int>(std::min(first, n - 1));
        map.weight[static_cast<std::size_t>(i)] = static_cast<uint16_t>(weight);
    }
    return map;
}

void DestSpan(const AxisMap& map, int sourceFirst, int sourceEnd, int& first, int& end) {
    const int length = static_cast<int>(map.index.size());
    first = length;
    end = 0;
    for (int i = 0; i < length; ++i) {
        const int last =
            map.index[static_cast<std::size_t>(i)] + (map.weight[static_cast<std::size_t>(i)] < 256);
        if (last >= sourceFirst && map.index[static_cast<std::size_t>(i)] < sourceEnd) {
            first = std::min(first, i);
            end = i + 1;
        }
    }
    if (first > end) first = end;
}

void PrepareScaler(Scaler& scaler, int sourceWidth, int sourceHeight, int destWidth, int destHeight) {
    if (scaler.sourceWidth == sourceWidth && scaler.sourceHeight == sourceHeight &&
        scaler.destWidth == destWidth && scaler.destHeight == destHeight)
        return;
    scaler.sourceWidth = sourceWidth;
    scaler.sourceHeight = sourceHeight;
    scaler.destWidth = destWidth;
    scaler.destHeight = destHeight;
    scaler.x = MapAxis(sourceWidth, destWidth);
    scaler.y = MapAxis(sourceHeight, destHeight);
    scaler.rows.assign(static_cast<std::size_t>(sourceHeight) * destWidth, 0);
}

void ScaleRegion(Scaler& s, const uint32_t* source, uint32_t* dest, int destPitch, int x0, int y0, int x1,
                 int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, s.destWidth);
    y1 = std::min(y1, s.destHeight);
    if (x0 >= x1 || y0 >= y1) return;
    const int firstRow = s.y.index[static_cast<std::size_t>(y0)];
    const int lastRow = std::min(s.y.index[static_cast<std::size_t>(y1 - 1)] + 1, s.sourceHeight - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const uint32_t* in = source + static_cast<std::size_t>(row) * s.sourceWidth;
        uint32_t* out = s.rows.data() + static_cast<std::size_t>(row) * s.destWidth;
        for (int x = x0; x < x1; ++x) {
            const int i = s.x.index[static_cast<std::size_t>(x)];
            const uint32_t w = s.x.weight[static_cast<std::size_t>(x)];
            out[x] = w == 256 ? in[i] : Blend(in[i], in[i + 1], w);
        }
    }
    for (int y = y0; y < y1; ++y) {
        const int row = s.y.index[static_cast<std::size_t>(y)];
        const uint32_t w = s.y.weight[static_cast<std::size_t>(y)];
        const uint32_t* a = s.rows.data() + static_cast<std::size_t>(row) * s.destWidth;
        uint32_t* out = dest + static_cast<std::size_t>(y) * destPitch;
        if (w == 256) {
            std::copy(a + x0, a + x1, out + x0);
            continue;
        }
        const uint32_t* b = a + s.destWidth;
        for (int x = x0; x < x1; ++x) out[x] = Blend(a[x], b[x], w);
    }
}

}  // namespace platform
