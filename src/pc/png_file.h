// PNG output of rendered frames.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// Writes width x height pixels (0x00RRGGBB), each drawn as scaleX x scaleY
// pixels, as an RGB PNG; whole or not at all. False on failure, with the
// one-line reason in error when given.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int scaleX = 1,
              int scaleY = 1, std::string* error = nullptr);

}  // namespace pc
