// The crunched screen format: run-length coded text-screen pictures.
#pragma once

#include <cstdint>

#include "assets/crunched_screen.h"

namespace display {

using assets::CrunchedScreen;

// Decodes length bytes of data onto the text screen from startCell
// (0 = column 1, row 1). Moves no cursor, changes no text attribute.
void DrawCrunched(const uint8_t* data, uint16_t length, int startCell = 0);
void DrawCrunched(const CrunchedScreen& screen);

}  // namespace display
