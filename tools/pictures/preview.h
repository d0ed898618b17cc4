// A picture source drawn as the adapter shows it: for the artist's preview
// and for the icons the install carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/picture.h"

namespace pictures {

struct Drawing {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

// eightDots: 8-dot cells; menuGreys: colours 1 and 2 as the menus' greys.
// At least 25 rows are drawn.
bool DrawPicture(const Picture& picture, bool eightDots, bool menuGreys, Drawing& drawing,
                 std::string& error);

}  // namespace pictures
