// The crunched screen format: run-length coded text-screen pictures.
#pragma once

#include <cstdint>

namespace display {

struct CrunchedScreen {
    const uint8_t* data = nullptr;
    uint16_t length = 0;
};

// Decodes length bytes of data onto the text screen from startCell
// (0 = column 1, row 1). Moves no cursor, changes no text attribute.
void DrawCrunched(const uint8_t* data, uint16_t length, int startCell = 0);
void DrawCrunched(const CrunchedScreen& screen);

}  // namespace display
