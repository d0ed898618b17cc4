#include "export/deflate_block.h"

#include <algorithm>
#include <array>
#include <queue>

namespace exports {
namespace {

constexpr int LITERAL_SYMBOLS = 286;
constexpr int DISTANCE_SYMBOLS = 30;
constexpr int LENGTH_SYMBOLS = 19;
constexpr int END_OF_BLOCK = 256;
constexpr int CODE_LIMIT = 15;
constexpr int LENGTH_CODE_LIMIT = 7;

constexpr uint16_t LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DISTANCE_BASE[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order the code-length code's own lengths are sent in.
constexpr uint8_t LENGTH_ORDER[LENGTH_SYMBOLS] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                  11, 4,  12, 3, 13, 2, 14, 1, 15};

struct SymbolTables {
    std::array<uint8_t, 259> lengthCode{};    // by match length
    std::array<uint8_t, 512> distanceCode{};  // by distance - 1 below 256, else 256 + (distance - 1) / 128
    SymbolTables() {
        for (int c = 0; c < 29; ++c)
            for (int l = LENGTH_BASE[c]; l < LENGTH_BASE[c] + (1 << LENGTH_EXTRA[c]) && l <= 258; ++l)
                lengthCode[l] = static_cast<uint8_t>(c);
        lengthCode[258] = 28;
        for (int c = 0; c < 30; ++c)
            for (int d = DISTANCE_BASE[c]; d < DISTANCE_BASE[c] + (1 << DISTANCE_EXTRA[c]); ++d)
                distanceCode[d <= 256 ? d - 1 : 256 + ((d - 1) >> 7)] = static_cast<uint8_t>(c);
    }
    int DistanceCode(int distance) const {
        return distanceCode[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)];
    }
};

const SymbolTables& Tables() {
    static const SymbolTables tables;
    return tables;
}

// One Huffman tree's depths, unlimited; ties broken by node number so that
// the same frequencies always give the same code.
std::vector<uint8_t> TreeDepths(const std::vector<uint32_t>& frequencies) {
    const std::size_t n = frequencies.size();
    std::vector<uint8_t> depths(n, 0);
    std::vector<std::size_t> parent;
    using Node = std::pair<uint64_t, std::size_t>;  // (weight, node)
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> queue;
    for (std::size_t s = 0; s < n; ++s)
        if (frequencies[s] > 0) queue.push({frequencies[s], s});
    parent.assign(n, 0);
    if (queue.size() == 1) depths[queue.top().second] = 1;
    while (queue.size() > 1) {
        const Node a = queue.top();
        queue.pop();
        const Node b = queue.top();
        queue.pop();
        const std::size_t joined = parent.size();
        parent.push_back(joined);
        parent[a.second] = parent[b.second] = joined;
        queue.push({a.first + b.first, joined});
    }
    const std::size_t root = parent.size() - 1;
    for (std::size_t s = 0; s < n; ++s) {
        if (frequencies[s] == 0 || root < n) continue;
        int depth = 0;
        for (std::size_t node = s; node != root; node = parent[node]) ++depth;
        depths[s] = static_cast<uint8_t>(depth);
    }
    return depths;
}

// Canonical codes, bit-reversed for writing least significant bit first.
std::vector<uint16_t> CanonicalCodes(const std::vector<uint8_t>& lengths) {
    int count[CODE_LIMIT + 1] = {};
    for (uint8_t l : lengths) ++count[l];
    count[0] = 0;
    int next[CODE_LIMIT + 2] = {};
    for (int bits = 1, code = 0; bits <= CODE_LIMIT; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<uint16_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const int l = lengths[s];
        if (l == 0) continue;
        const int code = next[l]++;
        int reversed = 0;
        for (int b = 0; b < l; ++b) reversed |= ((code >> b) & 1) << (l - 1 - b);
        codes[s] = static_cast<uint16_t>(reversed);
    }
    return codes;
}

// A code that deflate accepts needs two symbols at least.
void KeepTwoSymbols(std::vector<uint32_t>& frequencies) {
    for (std::size_t s = 0; s < frequencies.size(); ++s) {
        const auto used =
            std::count_if(frequencies.begin(), frequencies.end(), [](uint32_t f) { return f > 0; });
        if (used >= 2) return;
        if (frequencies[s] == 0) frequencies[s] = 1;
    }
}

struct LengthRun {
    uint8_t symbol;  // 0-15 a length; 16 repeat the last, 17 and 18 zeros
    uint8_t extra;
};

// The code lengths of both trees in the run-length form of the header.
std::vector<LengthRun> RunLengths(const std::vector<uint8_t>& lengths) {
    std::vector<LengthRun> runs;
    for (std::size_t i = 0; i < lengths.size();) {
        const uint8_t v = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == v) ++run;
        i += run;
        if (v == 0) {
            for (; run >= 11; run -= std::min<std::size_t>(run, 138))
                runs.push_back({18, static_cast<uint8_t>(std::min<std::size_t>(run, 138) - 11)});
            if (run >= 3) runs.push_back({17, static_cast<uint8_t>(run - 3)}), run = 0;
        } else {
            runs.push_back({v, 0}), --run;
            for (; run >= 3; run -= std::min<std::size_t>(run, 6))
                runs.push_back({16, static_cast<uint8_t>(std::min<std::size_t>(run, 6) - 3)});
        }
        for (; run > 0; --run) runs.push_back({v, 0});
    }
    return runs;
}

struct BlockCodes {
    std::vector<uint8_t> literalLengths, distanceLengths;
    std::vector<uint16_t> literalCodes, distanceCodes;
};

void WriteHeader(const BlockCodes& codes, bool last, BitWriter& bits) {
    std::size_t literals = LITERAL_SYMBOLS, distances = DISTANCE_SYMBOLS;
    while (literals > 257 && codes.literalLengths[literals - 1] == 0) --literals;
    while (distances > 1 && codes.distanceLengths[distances - 1] == 0) --distances;
    std::vector<uint8_t> all(codes.literalLengths.begin(), codes.literalLengths.begin() + literals);
    all.insert(all.end(), codes.distanceLengths.begin(), codes.distanceLengths.begin() + distances);
    const std::vector<LengthRun> runs = RunLengths(all);
    std::vector<uint32_t> frequencies(LENGTH_SYMBOLS, 0);
    for (const LengthRun& r : runs) ++frequencies[r.symbol];
    KeepTwoSymbols(frequencies);
    const std::vector<uint8_t> lengths = HuffmanLengths(frequencies, LENGTH_CODE_LIMIT);
    const std::vector<uint16_t> lengthCodes = CanonicalCodes(lengths);
    int sent = LENGTH_SYMBOLS;
    while (sent > 4 && lengths[LENGTH_ORDER[sent - 1]] == 0) --sent;
    bits.Put(last ? 1 : 0, 1);
    bits.Put(2, 2);
    bits.Put(static_cast<uint32_t>(literals - 257), 5);
    bits.Put(static_cast<uint32_t>(distances - 1), 5);
    bits.Put(static_cast<uint32_t>(sent - 4), 4);
    for (int i = 0; i < sent; ++i) bits.Put(lengths[LENGTH_ORDER[i]], 3);
    static const int REPEAT_BITS[3] = {2, 3, 7};
    for (const LengthRun& r : runs) {
        bits.Put(lengthCodes[r.symbol], lengths[r.symbol]);
        if (r.symbol >= 16) bits.Put(r.extra, REPEAT_BITS[r.symbol - 16]);
    }
}

}  // namespace

std::vector<uint8_t> HuffmanLengths(const std::vector<uint32_t>& frequencies, int limit) {
    std::vector<uint32_t> scaled = frequencies;
    for (;;) {
        std::vector<uint8_t> lengths = TreeDepths(scaled);
        if (*std::max_element(lengths.begin(), lengths.end()) <= limit) return lengths;
        // Flatter frequencies, same symbols: the tree gets shallower.
        for (uint32_t& f : scaled)
            if (f > 0) f = (f + 1) / 2;
    }
}

void WriteDynamicBlock(const DeflateToken* tokens, std::size_t count, bool last, BitWriter& bits) {
    const SymbolTables& tables = Tables();
    std::vector<uint32_t> literalFrequencies(LITERAL_SYMBOLS, 0), distanceFrequencies(DISTANCE_SYMBOLS, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const DeflateToken& t = tokens[i];
        if (t.distance == 0) {
            ++literalFrequencies[t.lengthOrByte];
        } else {
            ++literalFrequencies[257 + tables.lengthCode[t.lengthOrByte]];
            ++distanceFrequencies[tables.DistanceCode(t.distance)];
        }
    }
    literalFrequencies[END_OF_BLOCK] = 1;
    KeepTwoSymbols(literalFrequencies);
    KeepTwoSymbols(distanceFrequencies);
    BlockCodes codes;
    codes.literalLengths = HuffmanLengths(literalFrequencies, CODE_LIMIT);
    codes.distanceLengths = HuffmanLengths(distanceFrequencies, CODE_LIMIT);
    codes.literalCodes = CanonicalCodes(codes.literalLengths);
    codes.distanceCodes = CanonicalCodes(codes.distanceLengths);
    WriteHeader(codes, last, bits);
    for (std::size_t i = 0; i < count; ++i) {
        const DeflateToken& t = tokens[i];
        if (t.distance == 0) {
            bits.Put(codes.literalCodes[t.lengthOrByte], codes.literalLengths[t.lengthOrByte]);
            continue;
        }
        const int lc = tables.lengthCode[t.lengthOrByte];
        bits.Put(codes.literalCodes[257 + lc], codes.literalLengths[257 + lc]);
        bits.Put(t.lengthOrByte - LENGTH_BASE[lc], LENGTH_EXTRA[lc]);
        const int dc = tables.DistanceCode(t.distance);
        bits.Put(codes.distanceCodes[dc], codes.distanceLengths[dc]);
        bits.Put(t.distance - DISTANCE_BASE[dc], DISTANCE_EXTRA[dc]);
    }
    bits.Put(codes.literalCodes[END_OF_BLOCK], codes.literalLengths[END_OF_BLOCK]);
}

}  // namespace exports
