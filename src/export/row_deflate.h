// A zlib stream for picture rows: text-screen pictures repeat whole scan
// lines, glyph lines a cell row up and runs of one cell, so the matcher
// tries those distances first and a short hash chain for the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace exports {

// The zlib stream (header, deflate blocks, Adler-32) of size bytes made of
// rows of rowBytes bytes each.
std::string ZlibRows(const uint8_t* data, std::size_t size, std::size_t rowBytes);

// The zlib stream's check value, as zlib's adler32 gives it; exposed for
// the tests.
uint32_t Adler32(const uint8_t* data, std::size_t size);

}  // namespace exports
