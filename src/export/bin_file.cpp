#include "export/bin_file.h"

#include "export/sauce.h"
#include "pc/vga_tables.h"

namespace exports {

std::string BinFile(const GalleryPiece& piece) {
    SauceRecord sauce = PieceSauce(piece);
    sauce.dataType = SAUCE_BINARY_TEXT;
    sauce.fileType = pc::SCREEN_COLUMNS / 2;  // BinaryText keeps its half width here
    sauce.tInfo1 = pc::SCREEN_COLUMNS;        // and some viewers read it here
    sauce.fileSize = static_cast<uint32_t>(piece.cells.size());
    return piece.cells + SauceBytes(sauce);
}

}  // namespace exports
