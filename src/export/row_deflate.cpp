#include "export/row_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "export/deflate_block.h"

namespace exports {
namespace {

constexpr std::size_t WINDOW = 32768;
constexpr int HASH_BITS = 16;
constexpr int CHAIN = 8;  // hash candidates tried a position
constexpr int MIN_MATCH = 3;
constexpr int MAX_MATCH = 258;
constexpr int LAZY_BELOW = 32;               // a shorter match waits a byte for a longer one
constexpr std::size_t FAR_FOR_THREE = 4096;  // a 3-byte copy from further costs more than it saves
constexpr std::size_t BLOCK_TOKENS = 1 << 14;

uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

class RowMatcher {
  public:
    RowMatcher(const uint8_t* data, std::size_t size, std::size_t rowBytes)
        : data_(data), size_(size), head_(std::size_t{1} << HASH_BITS, -1), prev_(WINDOW, -1) {
        // The pixel run, the cell (4 bytes of 8 dots), the lines above and the
        // same glyph line a cell row up.
        const std::size_t fixed[] = {1, 4, rowBytes, 2 * rowBytes, 3 * rowBytes, 4 * rowBytes, 16 * rowBytes};
        for (std::size_t d : fixed)
            if (d <= WINDOW) fixed_.push_back(d);
    }

    std::vector<DeflateToken> Tokens() {
        std::vector<DeflateToken> tokens;
        std::size_t p = 0;
        while (p < size_) {
            Match m = Best(p);
            if (m.length < MIN_MATCH) {
                tokens.push_back({data_[p], 0});
                Insert(p, p + 1);
                ++p;
                continue;
            }
            if (m.length < LAZY_BELOW && p + 1 < size_) {
                Insert(p, p + 1);
                const Match next = Best(p + 1);
                if (next.length > m.length) {
                    tokens.push_back({data_[p], 0});
                    ++p;
                    m = next;
                } else {
                    Emit(tokens, m);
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
        return static_cast<unsigned>((Load8(data_ + p) * 0x9E3779B97F4A7C15ull) >> (64 - HASH_BITS));
    }

    void Insert(std::size_t from, std::size_t to) {
        to = std::min(to, size_ >= 8 ? size_ - 7 : 0);
        for (std::size_t q = from; q < to; ++q) {
            const unsigned h = Hash(q);
            prev_[q & (WINDOW - 1)] = head_[h];
            head_[h] = static_cast<int32_t>(q);
        }
    }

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

    void Try(std::size_t p, std::size_t distance, std::size_t most, Match& best) const {
        if (distance > p || distance > WINDOW) return;
        const std::size_t l = Length(p, distance, most);
        if (l > best.length && (l > MIN_MATCH || distance <= FAR_FOR_THREE)) best = {l, distance};
    }

    Match Best(std::size_t p) const {
        const std::size_t most = std::min<std::size_t>(MAX_MATCH, size_ - p);
        Match best;
        Try(p, lastDistance_, most, best);
        for (std::size_t d : fixed_) {
            if (best.length == most) return best;
            Try(p, d, most, best);
        }
        if (p + 8 > size_) return best;
        int32_t q = head_[Hash(p)];
        for (int k = 0; k < CHAIN && q >= 0 && best.length < most && p - q <= WINDOW; ++k) {
            Try(p, p - q, most, best);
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
    std::vector<int32_t> head_;
    std::vector<int32_t> prev_;
    std::vector<std::size_t> fixed_;
    std::size_t lastDistance_ = 1;
};

}  // namespace

std::string ZlibRows(const uint8_t* data, std::size_t size, std::size_t rowBytes) {
    const std::vector<DeflateToken> tokens = RowMatcher(data, size, rowBytes).Tokens();
    std::string out = "\x78\xDA";
    BitWriter bits(out);
    std::size_t start = 0;
    do {
        const std::size_t count = std::min(BLOCK_TOKENS, tokens.size() - start);
        WriteDynamicBlock(tokens.data() + start, count, start + count == tokens.size(), bits);
        start += count;
    } while (start < tokens.size());
    bits.Flush();
    const uLong adler = adler32(adler32(0, nullptr, 0), data, static_cast<uInt>(size));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(adler >> shift & 0xFF));
    return out;
}

}  // namespace exports
