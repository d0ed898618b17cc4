#include "platform/window/window_scaler.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
        map.whole = map.whole && weight == 256;
    }
    return map;
}

void DestSpan(const AxisMap& map, int sourceFirst, int sourceEnd, int& first, int& end) {
    // Both the first source pixel an output pixel shows and its last grow
    // with the output pixel: the span is where the last reaches sourceFirst
    // up to where the first passes sourceEnd.
    const auto at = [&](std::size_t i) { return map.index[i] + (map.weight[i] < 256); };
    const std::size_t length = map.index.size();
    std::size_t lo = 0, hi = length;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (at(mid) < sourceFirst)
            lo = mid + 1;
        else
            hi = mid;
    }
    const auto past = std::lower_bound(map.index.begin(), map.index.end(), sourceEnd);
    first = static_cast<int>(lo);
    end = static_cast<int>(past - map.index.begin());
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
    scaler.sameAsNext.assign(static_cast<std::size_t>(sourceHeight), 0);
}

namespace {

// The window's image is read by the X server right after: written past the
// cache, it costs the writer no reads of lines the server holds.
void CopyRow(uint32_t* out, const uint32_t* in, int count) {
#ifdef __SSE2__
    int x = 0;
    for (; x < count && (reinterpret_cast<uintptr_t>(out + x) & 15); ++x) out[x] = in[x];
    for (; x + 4 <= count; x += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)));
    for (; x < count; ++x) out[x] = in[x];
#else
    std::memcpy(out, in, sizeof(uint32_t) * static_cast<std::size_t>(count));
#endif
}

// Channel by channel, as Blend does (no channel carries into the next),
// in blocks of a fixed size that the compiler turns into vector code.
void BlendRows(const uint32_t* a, const uint32_t* b, uint32_t* out, int count, uint32_t weight) {
    constexpr int BLOCK = 16;
    const uint16_t w = static_cast<uint16_t>(weight), other = static_cast<uint16_t>(256 - weight);
    int x = 0;
    for (; x + BLOCK <= count; x += BLOCK) {
        uint8_t pa[BLOCK * 4], pb[BLOCK * 4], po[BLOCK * 4];
        std::memcpy(pa, a + x, sizeof pa);
        std::memcpy(pb, b + x, sizeof pb);
        for (int i = 0; i < BLOCK * 4; ++i) po[i] = static_cast<uint8_t>((pa[i] * w + pb[i] * other) >> 8);
        std::memcpy(out + x, po, sizeof po);
    }
    for (; x < count; ++x) out[x] = Blend(a[x], b[x], weight);
}

// Scales through colour(source pixel) -> 0x00RRGGBB. A source line equal
// to the one before is scaled once, and an output line that mixes two
// equal source lines is a copy: text repeats its scan lines, so most of a
// frame is copied rows.
template <typename Pixel, typename Colour>
void Scale(Scaler& s, const Pixel* source, Colour colour, uint32_t* dest, int destPitch, int x0, int y0,
           int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, s.destWidth);
    y1 = std::min(y1, s.destHeight);
    if (x0 >= x1 || y0 >= y1) return;
    const int firstRow = s.y.index[static_cast<std::size_t>(y0)];
    const int lastRow = std::min(s.y.index[static_cast<std::size_t>(y1 - 1)] + 1, s.sourceHeight - 1);
    const std::size_t lineBytes = sizeof(Pixel) * static_cast<std::size_t>(s.sourceWidth);
    for (int row = firstRow; row <= lastRow; ++row) {
        const Pixel* in = source + static_cast<std::size_t>(row) * s.sourceWidth;
        uint32_t* out = s.rows.data() + static_cast<std::size_t>(row) * s.destWidth;
        s.sameAsNext[static_cast<std::size_t>(row)] =
            row < lastRow && std::memcmp(in, in + s.sourceWidth, lineBytes) == 0;
        if (row > firstRow && s.sameAsNext[static_cast<std::size_t>(row - 1)]) {
            std::copy(out - s.destWidth + x0, out - s.destWidth + x1, out + x0);
            continue;
        }
        const int* index = s.x.index.data();
        const uint16_t* weight = s.x.weight.data();
        if (s.x.whole)
            for (int x = x0; x < x1; ++x) out[x] = colour(in[index[x]]);
        else
            for (int x = x0; x < x1; ++x) {  // mixed only where two colours meet
                const int i = index[x];
                const bool mixed = weight[x] != 256 && in[i] != in[i + 1];
                out[x] = mixed ? Blend(colour(in[i]), colour(in[i + 1]), weight[x]) : colour(in[i]);
            }
    }
    for (int y = y0; y < y1; ++y) {
        const int row = s.y.index[static_cast<std::size_t>(y)];
        const uint32_t w = s.y.weight[static_cast<std::size_t>(y)];
        const uint32_t* a = s.rows.data() + static_cast<std::size_t>(row) * s.destWidth;
        uint32_t* out = dest + static_cast<std::size_t>(y) * destPitch;
        if (w == 256 || s.sameAsNext[static_cast<std::size_t>(row)]) {
            CopyRow(out + x0, a + x0, x1 - x0);
            continue;
        }
        BlendRows(a + x0, a + s.destWidth + x0, out + x0, x1 - x0, w);
    }
#ifdef __SSE2__
    _mm_sfence();  // the streamed rows are out before the image is sent
#endif
}

}  // namespace

void ScaleRegion(Scaler& s, const uint32_t* source, uint32_t* dest, int destPitch, int x0, int y0, int x1,
                 int y1) {
    Scale(
        s, source, [](uint32_t pixel) { return pixel; }, dest, destPitch, x0, y0, x1, y1);
}

void ScaleColourRegion(Scaler& s, const uint8_t* numbers, const std::array<uint32_t, 16>& colours,
                       uint32_t* dest, int destPitch, int x0, int y0, int x1, int y1) {
    Scale(
        s, numbers, [&](uint8_t number) { return colours[number & 15]; }, dest, destPitch, x0, y0, x1, y1);
}

}  // namespace platform
