// Reading a PC Screen Font (PSF1 or PSF2, plain or gzip-compressed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace font {

// Loads an 8 x 16 font and returns its 256 glyphs in code page 437 order:
// glyph c is the font's glyph for the Unicode form of code c (by the font's
// Unicode table when it has one, else the font's own glyph c).
bool LoadCp437Font(const std::string& path, std::vector<uint8_t>& glyphs, std::string& error);

}  // namespace font
