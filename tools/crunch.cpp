// crunch PICTURE.pic OUTPUT.cpp
// Crunches a picture source into the built-in run-length screen format and
// writes it as a C++ constant of exactly the picture's stored length.
#include <cstdio>

#include "pc/file_io.h"
#include "pictures/encoder.h"
#include "pictures/picture.h"

// Every check comes before the output is written, so a picture that fails one leaves an existing
// output file alone. The exit code is 2 for wrong usage and 1 for any other failure.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: crunch PICTURE.pic OUTPUT.cpp\n");
        return 2;
    }
    pictures::Picture picture;
    std::string error;
    if (!pictures::LoadPicture(argv[1], picture, error)) {
        std::fprintf(stderr, "crunch: %s\n", error.c_str());
        return 1;
    }
    // The name goes into the generated source, and the length is the size the data is padded to.
    if (picture.name.empty() || picture.length == 0) {
        std::fprintf(stderr, "crunch: %s: needs 'name:' and 'length:' headers\n", argv[1]);
        return 1;
    }
    std::string bytes;
    if (!pictures::EncodeCrunched(picture, bytes, error)) {
        std::fprintf(stderr, "crunch: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Taken before padding changes the size, because both messages below report it.
    const std::size_t natural = bytes.size();
    // The subtraction is signed because a picture can be too long: 1010 bytes for a length of 1000
    // prints -10 to spare.
    std::printf("crunch: %s: %zu of %d bytes (%ld to spare)\n", picture.name.c_str(), natural, picture.length,
                static_cast<long>(picture.length) - static_cast<long>(natural));
    if (!pictures::PadCrunched(bytes, static_cast<std::size_t>(picture.length))) {
        std::fprintf(stderr, "crunch: %s: %s crunches to %zu bytes, %zu more than its %d\n", argv[1],
                     picture.name.c_str(), natural, natural - picture.length, picture.length);
        return 1;
    }
    if (!pc::WriteFileWhole(argv[2], pictures::CrunchedScreenSource(picture.name, bytes))) {
        std::fprintf(stderr, "crunch: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
