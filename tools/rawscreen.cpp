// rawscreen PICTURE.pic OUTPUT [--cpp]
// Turns a picture source with 'rows: N' into N rows of 160 bytes of raw
// text-screen cells: a binary file, or with --cpp a C++ constant.
#include <cstdio>
#include <cstring>

#include "pc/file_io.h"
#include "pictures/picture.h"

int main(int argc, char** argv) {
    const bool asSource = argc == 4 && std::strcmp(argv[3], "--cpp") == 0;
    if (argc != 3 && !asSource) {
        std::fprintf(stderr, "usage: rawscreen PICTURE.pic OUTPUT [--cpp]\n");
        return 2;
    }
    pictures::Picture picture;
    std::string error;
    if (!pictures::LoadPicture(argv[1], picture, error)) {
        std::fprintf(stderr, "rawscreen: %s\n", error.c_str());
        return 1;
    }
    if (picture.rows == 0) {
        std::fprintf(stderr, "rawscreen: %s: needs a 'rows:' header\n", argv[1]);
        return 1;
    }
    const std::string bytes = pictures::RawScreenBytes(picture);
    const std::string out = asSource ? pictures::RawImageSource(picture.name, bytes) : bytes;
    if (!pc::WriteFileWhole(argv[2], out)) {
        std::fprintf(stderr, "rawscreen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
