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
    void Put(uint32_t bits, int count) {
        buffer_ |= static_cast<uint64_t>(bits) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_.push_back(static_cast<char>(buffer_ & 0xFF));
            buffer_ >>= 8;
            used_ -= 8;
        }
    }
    void Flush() {
        if (used_ > 0) Put(0, 8 - used_);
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
