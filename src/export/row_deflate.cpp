/*
 * Compresses picture rows in two passes. The matcher first walks the whole input and lists
 * literals and copies; the list is then cut into blocks, written as deflate and followed by the
 * checksum of the uncompressed bytes. While walking, the matcher remembers its last copy distance
 * and chains earlier cell boundaries by hash. Each position must therefore enter the chains once,
 * after its own search and before a later one.
 */
#include "export/row_deflate.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <vector>

#include "export/deflate_block.h"

namespace exports {
namespace {

constexpr std::size_t WINDOW = 32768;
constexpr int HASH_BITS = 14;  // the window holds 8192 cell boundaries
constexpr int CHAIN = 8;       // hash candidates tried a position
constexpr int MIN_MATCH = 3;
constexpr std::size_t CELL_BYTES = 4;  // 8 dots
constexpr int MAX_MATCH = 258;
constexpr int LAZY_BELOW = 16;               // a shorter match waits a byte for a longer one
constexpr std::size_t FAR_FOR_THREE = 4096;  // a 3-byte copy from further costs more than it saves
constexpr std::size_t BLOCK_TOKENS = 1 << 14;

uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Serves one pass over one buffer, which it does not copy. Row length must not be zero, since
// positions are reduced modulo it, and the chains store positions as 32-bit signed numbers.
class RowMatcher {
  public:
    RowMatcher(const uint8_t* data, std::size_t size, std::size_t rowBytes)
        : data_(data),
          size_(size),
          rowBytes_(rowBytes),
          head_(std::size_t{1} << HASH_BITS, -1),
          prev_(WINDOW, -1) {
        // The pixel run, the cell (4 bytes of 8 dots), the lines above and the
        // same glyph line a cell row up.
        const std::size_t fixed[] = {1, 4, rowBytes, 2 * rowBytes, 3 * rowBytes, 4 * rowBytes, 16 * rowBytes};
        // A distance beyond the window cannot be coded: rows of 2049 bytes lose the 16-row
        // distance, 32784.
        for (std::size_t d : fixed)
            if (d <= WINDOW) fixed_.push_back(d);
    }

    std::vector<DeflateToken> Tokens() {
        std::vector<DeflateToken> tokens;
        tokens.reserve(size_ / 32);
        std::size_t p = 0;
        while (p < size_) {
            Match m = Best(p);
            if (m.length < MIN_MATCH) {
                // Distance 0 marks a literal, and the first field then holds the byte itself
                // instead of a length.
                tokens.push_back({data_[p], 0});
                Insert(p, p + 1);
                ++p;
                continue;
            }
            if (m.length < LAZY_BELOW && p + 1 < size_) {
                // p is entered before the look at p + 1 so that it can already serve as a source.
                // If p matches 5 bytes and p + 1 matches 9, p goes out as a literal and the copy
                // of 9 follows.
                Insert(p, p + 1);
                const Match next = Best(p + 1);
                if (next.length > m.length) {
                    tokens.push_back({data_[p], 0});
                    ++p;
                    m = next;
                } else {
                    Emit(tokens, m);
                    // Starts at p + 1 because p is already in. Entering it twice would link it to
                    // itself and waste the remaining chain steps on one candidate.
                    Insert(p + 1, p + m.length);
                    p += m.length;
                    continue;
                }
            }
            Emit(tokens, m);
            Insert(p, p + m.length);
            p += m.length;
        }
        return tokens;
    }

  private:
    struct Match {
        std::size_t length = 0;
        std::size_t distance = 0;
    };

    unsigned Hash(std::size_t p) const {
        // Mixes eight bytes, two cells, into the top 14 bits; the caller must make sure that p + 8
        // does not pass the end.
        return static_cast<unsigned>((Load8(data_ + p) * 0x9E3779B97F4A7C15ull) >> (64 - HASH_BITS));
    }

    // The first cell boundary at or after p: a line's filter byte, then
    // four bytes a cell.
    std::size_t Aligned(std::size_t p) const {
        // Boundaries are columns 1, 5, 9 and so on: column 2 goes to 5, column 5 stays. With
        // 321-byte rows, column 318 would go to 321 and so moves to column 1 of the next row.
        const std::size_t column = p % rowBytes_;
        const std::size_t up = column == 0 ? 1 : (column + 2) / 4 * 4 + 1;
        return up < rowBytes_ ? p - column + up : p - column + rowBytes_ + 1;
    }

    // Only cell boundaries go into the chains: a quarter of the work, and
    // a match starting inside a cell is looked up at the next boundary.
    void Insert(std::size_t from, std::size_t to) {
        // Keeps the hash's eight-byte read inside the data: for 20 bytes the limit is 13, and a
        // boundary at 12 reads up to byte 19. Under eight bytes nothing is entered.
        to = std::min(to, size_ >= 8 ? size_ - 7 : 0);
        std::size_t q = Aligned(from);
        std::size_t column = q % rowBytes_;
        while (q < to) {
            const unsigned h = Hash(q);
            // The links form a ring indexed by position modulo the window, so newer entries
            // overwrite old ones; the distance test in Best stops before such a slot is followed.
            prev_[q & (WINDOW - 1)] = head_[h];
            head_[h] = static_cast<int32_t>(q);
            column += CELL_BYTES;
            q += CELL_BYTES;
            if (column >= rowBytes_) {
                q += rowBytes_ + 1 - column;
                column = 1;
            }
        }
    }

    // Source and target may overlap, which is how distance 1 codes a run. The lowest differing bit
    // gives the count of equal bytes, relying on little-endian loads: bit 16 means two bytes
    // matched.
    std::size_t Length(std::size_t p, std::size_t distance, std::size_t most) const {
        const uint8_t* a = data_ + p;
        const uint8_t* b = a - distance;
        std::size_t l = 0;
        for (; l + 8 <= most; l += 8) {
            const uint64_t x = Load8(a + l) ^ Load8(b + l);
            if (x) return l + (__builtin_ctzll(x) >> 3);
        }
        while (l < most && a[l] == b[l]) ++l;
        return l;
    }

    // best.length must be below most on entry, or the quick test would read past the permitted
    // range.
    void Try(std::size_t p, std::size_t distance, std::size_t most, Match& best) const {
        if (distance > p || distance > WINDOW) return;
        // Only a longer match counts: the byte past the best so far decides
        // most candidates without a full comparison.
        if (best.length > 0 && data_[p + best.length] != data_[p + best.length - distance]) return;
        const std::size_t l = Length(p, distance, most);
        if (l > best.length && (l > MIN_MATCH || distance <= FAR_FOR_THREE)) best = {l, distance};
    }

    // Ties keep the earlier candidate, so the last distance wins over the fixed ones, and those
    // over the chain.
    Match Best(std::size_t p) const {
        const std::size_t most = std::min<std::size_t>(MAX_MATCH, size_ - p);
        Match best;
        Try(p, lastDistance_, most, best);
        for (std::size_t d : fixed_) {
            if (best.length == most) return best;
            Try(p, d, most, best);
        }
        // The distance found at the boundary is tried from p itself. With 321-byte rows, p = 331
        // looks up 334; a hit at 301 gives distance 33, so 331 is compared with 298.
        const std::size_t at = Aligned(p);
        if (at + 8 > size_) return best;
        int32_t q = head_[Hash(at)];
        for (int k = 0; k < CHAIN && q >= 0 && best.length < most && at - q <= WINDOW; ++k) {
            Try(p, at - q, most, best);
            q = prev_[q & (WINDOW - 1)];
        }
        return best;
    }

    void Emit(std::vector<DeflateToken>& tokens, const Match& m) {
        tokens.push_back({static_cast<uint16_t>(m.length), static_cast<uint16_t>(m.distance)});
        lastDistance_ = m.distance;
    }

    const uint8_t* data_;
    std::size_t size_;
    std::size_t rowBytes_;
    std::vector<int32_t> head_;
    std::vector<int32_t> prev_;
    std::vector<std::size_t> fixed_;
    std::size_t lastDistance_ = 1;
};

}  // namespace

uint32_t Adler32(const uint8_t* data, std::size_t size) {
#if defined(__SSE2__)
    // Sixteen bytes a step: s1 gains their sum, s2 sixteen times s1 before
    // them plus their sum weighted 16 down to 1. A run of 5552 bytes keeps
    // the 32-bit lanes from overflowing before the modulo.
    constexpr uint32_t BASE = 65521;
    constexpr std::size_t RUN = 5552 / 16 * 16;
    uint64_t s1 = 1, s2 = 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (size >= 16) {
        const std::size_t steps = std::min(size, RUN) / 16;
        __m128i sums = zero, before = zero, weighted = zero;
        for (std::size_t k = 0; k < steps; ++k, data += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            // Must precede the update of sums, so that it adds up only the bytes of earlier steps.
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsLow));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsHigh));
        }
        uint32_t lanes[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), before);
        // The byte sums sit in lanes 0 and 2 alone, whereas the weighted sums fill all four.
        const uint64_t prefix = uint64_t{lanes[0]} + lanes[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sums);
        const uint64_t sum = uint64_t{lanes[0]} + lanes[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), weighted);
        const uint64_t weight = uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
        // Uses s1 from before this run, so it comes before the s1 update. Sixteen bytes of 1 from
        // the start give 16 x 1 + 136 = 152, and s1 then becomes 17.
        s2 = (s2 + 16 * (steps * s1 + prefix) + weight) % BASE;
        s1 = (s1 + sum) % BASE;
        size -= steps * 16;
    }
    for (; size > 0; --size, ++data) {
        s1 = (s1 + *data) % BASE;
        s2 = (s2 + s1) % BASE;
    }
    return static_cast<uint32_t>(s2 << 16 | s1);
#else
    return static_cast<uint32_t>(adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(size)));
#endif
}

std::string ZlibRows(const uint8_t* data, std::size_t size, std::size_t rowBytes) {
    const std::vector<DeflateToken> tokens = RowMatcher(data, size, rowBytes).Tokens();
    // The header declares deflate with a 32 KB window, matching WINDOW; 0x78DA is 31 x 998, and a
    // zlib header must be divisible by 31.
    std::string out = "\x78\xDA";
    BitWriter bits(out);
    std::size_t start = 0;
    // Runs at least once, so empty input still gets its final block. 20000 tokens make blocks of
    // 16384 and 3616.
    do {
        const std::size_t count = std::min(BLOCK_TOKENS, tokens.size() - start);
        WriteDynamicBlock(tokens.data() + start, count, start + count == tokens.size(), bits);
        start += count;
    } while (start < tokens.size());
    bits.Flush();
    const uint32_t adler = Adler32(data, size);
    // The checksum is stored high byte first and must start on a whole byte, hence the flush
    // before it.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(adler >> shift & 0xFF));
    return out;
}

}  // namespace exports
