// The key codes the magazine compares, as GetKey returns them: a key with
// a character gives its code; a key without one gives KEY_EXTENDED and then
// its scan code, as a second key of its own.
#pragma once

#include <cstdint>

namespace display {

constexpr uint8_t KEY_EXTENDED = 0;
constexpr uint8_t KEY_ENTER = 13;
constexpr uint8_t KEY_ESC = 27;
constexpr uint8_t KEY_HOME = 71;
constexpr uint8_t KEY_UP = 72;
constexpr uint8_t KEY_PAGE_UP = 73;
constexpr uint8_t KEY_END = 79;
constexpr uint8_t KEY_DOWN = 80;
constexpr uint8_t KEY_PAGE_DOWN = 81;

}  // namespace display
