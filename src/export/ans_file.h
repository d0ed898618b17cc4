// A gallery piece as ANSI escape text: code page 437 bytes, colours by SGR
// (blink by SGR 5, shown as a bright background by viewers that honour the
// iCE colours flag), every row 80 cells wide.
//
// Four codes cannot stand as characters in ANSI text: 10 and 13 move the
// cursor, 26 ends the text for DOS and 27 starts an escape. A cell holding
// one of them is written as a blank in its own colours.
#pragma once

#include <cstdint>
#include <string>

#include "export/issue_content.h"

namespace exports {

constexpr bool AnsiCarries(uint8_t code) {
    return code != 10 && code != 13 && code != 26 && code != 27;
}

// The escape text of rows x 80 cells, without SAUCE.
std::string AnsiText(const std::string& cells);

// The .ans file: the text and its SAUCE record.
std::string AnsFile(const GalleryPiece& piece);

}  // namespace exports
