// picpreview PICTURE.pic OUTPUT.png [--eight] [--menu]
// Draws a picture source as the adapter would show it, for the artist's
// eye: --eight uses 8-dot cells, --menu shows colours 1 and 2 as the menu
// greys (42 and 63) instead of blue and green.
#include <cstdio>
#include <cstring>

#include "pc/png_file.h"
#include "pictures/preview.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picpreview PICTURE.pic OUTPUT.png [--eight] [--menu]\n");
        return 2;
    }
    bool eight = false, menu = false;
    for (int i = 3; i < argc; ++i) {
        eight = eight || std::strcmp(argv[i], "--eight") == 0;
        menu = menu || std::strcmp(argv[i], "--menu") == 0;
    }
    pictures::Picture picture;
    pictures::Drawing drawing;
    std::string error;
    if (!pictures::LoadPicture(argv[1], picture, error) ||
        !pictures::DrawPicture(picture, eight, menu, drawing, error) ||
        !pc::WritePng(argv[2], drawing.pixels.data(), drawing.width, drawing.height, 1, 1, &error)) {
        std::fprintf(stderr, "picpreview: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
