// Deflate blocks with dynamic Huffman codes, from a list of literals and
// back-references found elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exports {

// A literal byte (distance 0) or a copy of length 3-258 from distance
// 1-32768 back.
struct DeflateToken {
    uint16_t lengthOrByte = 0;
    uint16_t distance = 0;
};

// Appends bits least significant first, as deflate packs them.
class BitWriter {
  public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void Put(uint32_t bits, int count) {  // count at most 16
        buffer_ |= static_cast<uint64_t>(bits) << used_;
        used_ += count;
        if (used_ >= 32) {
            const char word[4] = {static_cast<char>(buffer_), static_cast<char>(buffer_ >> 8),
                                  static_cast<char>(buffer_ >> 16), static_cast<char>(buffer_ >> 24)};
            out_.append(word, 4);
            buffer_ >>= 32;
            used_ -= 32;
        }
    }
    void Flush() {  // to a whole byte
        for (; used_ > 0; used_ -= 8, buffer_ >>= 8) out_.push_back(static_cast<char>(buffer_));
        used_ = 0;
    }

  private:
    std::string& out_;
    uint64_t buffer_ = 0;
    int used_ = 0;
};

// Writes the tokens as one block coded with its own Huffman tables.
void WriteDynamicBlock(const DeflateToken* tokens, std::size_t count, bool last, BitWriter& bits);

// Huffman code lengths for the frequencies, none longer than limit; unused
// symbols get 0. Exposed for the tests.
std::vector<uint8_t> HuffmanLengths(const std::vector<uint32_t>& frequencies, int limit);

}  // namespace exports
