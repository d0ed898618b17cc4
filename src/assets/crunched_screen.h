// A built-in picture in the crunched (run-length) format, with its length.
#pragma once

#include <cstdint>

namespace assets {

struct CrunchedScreen {
    const uint8_t* data = nullptr;
    uint16_t length = 0;
};

}  // namespace assets
