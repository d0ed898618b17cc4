// A gallery piece as a .bin file: its cells as stored, then SAUCE.
#pragma once

#include <string>

#include "export/issue_content.h"

namespace exports {

std::string BinFile(const GalleryPiece& piece);

}  // namespace exports
