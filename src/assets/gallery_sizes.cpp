#include "assets/gallery_sizes.h"

namespace assets {

const int32_t ScreenSizeTable[GALLERY_SCREEN_COUNT] = {
    24000, 34240, 23360, 35680, 35840, 49440, 36480, 46720, 31200, 44960, 5600,
};

}  // namespace assets
