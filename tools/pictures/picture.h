// Picture sources: three text layers (characters, foreground, background)
// turned into rows of character/attribute cells. See content/FORMAT.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

struct Cell {
    uint8_t ch = 32;
    uint8_t attr = 0x07;
};

struct Picture {
    std::string name;
    int length = 0;       // crunched screens: the stored length to produce
    int rows = 0;         // raw screens: the number of rows
    int width = 0;        // when set, every row up to the last non-empty one is written this wide
    std::string caption;  // gallery screens: the art piece's file name as the menu lists it
    std::string credit;   // gallery screens: the artist credit shown with it
    uint8_t fg = 7;
    uint8_t bg = 0;
    // Row r (from 0) writes cells 1..lines[r].size(); an empty row writes nothing.
    std::vector<std::vector<Cell>> lines;
};

// Reads and checks a picture source. On failure returns false and sets
// error to "file:line: what is wrong".
bool LoadPicture(const std::string& path, Picture& picture, std::string& error);

// The raw cells of a picture with `rows`: rows x 160 bytes; cells a row
// does not reach are blanks in the default colours.
std::string RawScreenBytes(const Picture& picture);

// A C++ source defining one constant byte string with the given length:
//   extern const assets::CrunchedScreen NAME{DATA, LENGTH};  (crunched)
//   extern const uint8_t NAME[LENGTH];                         (raw)
std::string CrunchedScreenSource(const std::string& name, const std::string& bytes);
std::string RawImageSource(const std::string& name, const std::string& bytes);

}  // namespace pictures
