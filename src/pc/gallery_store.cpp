// Where this program keeps the gallery's screens: at the end of its own
// file (a build tree), or as a data file of its own (an install, which a
// strip would otherwise cut off). The build compiles this file once per
// program with the choice made.
#include "pc/data_files.h"

#ifndef GLIMMOX_GALLERY_FILE
#define GLIMMOX_GALLERY_FILE ""
#endif

namespace pc {

std::string GalleryStoreName() {
    return GLIMMOX_GALLERY_FILE;
}

bool GalleryStoreIsSeparate() {
    return GLIMMOX_GALLERY_FILE[0] != '\0';
}

}  // namespace pc
