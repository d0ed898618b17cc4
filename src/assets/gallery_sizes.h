// The sizes of the eleven gallery screens stored at the end of the
// program file, in bytes (rows of 160).
#pragma once

#include <cstdint>

namespace assets {

constexpr int GALLERY_SCREEN_COUNT = 11;
constexpr int32_t GALLERY_STORE_BYTES = 367520;

extern const int32_t ScreenSizeTable[GALLERY_SCREEN_COUNT];

}  // namespace assets
