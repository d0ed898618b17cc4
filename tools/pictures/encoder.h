// The crunched screen encoder: rows of cells to the run-length byte format.
#pragma once

#include <string>

#include "pictures/picture.h"

namespace pictures {

// Encodes a picture as a 101-line canvas (exactly 100 new-line codes),
// starting with its foreground and background codes. Returns false with a
// message when a cell cannot be expressed (control characters, blink).
bool EncodeCrunched(const Picture& picture, std::string& bytes, std::string& error);

// Pads encoded bytes to length with attribute codes that change nothing.
// False when the data is already longer.
bool PadCrunched(std::string& bytes, std::size_t length);

}  // namespace pictures
