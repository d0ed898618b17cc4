// mkgallery PROGRAM_IN PROGRAM_OUT GALLERY_DIR
// Turns the eleven gallery sources (GALLERY_DIR/NN-*.pic, NN = 01..11) into
// raw screens of exactly the sizes the program expects, and writes
// PROGRAM_OUT: PROGRAM_IN with the screens appended, screen 11 last.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "assets/gallery_sizes.h"
#include "pc/file_io.h"
#include "pictures/picture.h"

namespace {

// Returns the exit code, so main can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "mkgallery: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkgallery PROGRAM_IN PROGRAM_OUT GALLERY_DIR\n");
        return 2;
    }
    // Keyed by screen number, so the order in which the folder is listed does not matter.
    std::map<int, std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::directory_iterator(argv[3])) {
        const std::string name = entry.path().filename().string();
        // The length is tested before name[2] is read. Other files in the folder are skipped
        // without a message.
        if (entry.path().extension() != ".pic" || name.size() < 3 || name[2] != '-') continue;
        // atoi gives 0 for text that is not a number, so "ab-gem.pic" fails the range check below.
        const int n = std::atoi(name.substr(0, 2).c_str());
        if (n < 1 || n > assets::GALLERY_SCREEN_COUNT) return Fail(name + ": screen number must be 01 to 11");
        if (sources.count(n)) return Fail("two sources for screen " + std::to_string(n) + ": " + name);
        sources[n] = entry.path();
    }
    std::string store;
    for (int n = 1; n <= assets::GALLERY_SCREEN_COUNT; ++n) {
        if (!sources.count(n)) return Fail("no source for screen " + std::to_string(n) + " in " + argv[3]);
        pictures::Picture picture;
        std::string error;
        if (!pictures::LoadPicture(sources[n].string(), picture, error)) return Fail(error);
        // A row takes 160 bytes, 80 cells of character and attribute: a table size of 4000 means
        // 25 rows. The table counts from 0, the screens from 1.
        const int rows = assets::ScreenSizeTable[n - 1] / 160;
        // Compares the declared rows, because RawScreenBytes writes that many and fills missing
        // cells with blanks.
        if (picture.rows != rows)
            return Fail(sources[n].string() + ": screen " + std::to_string(n) +
                        " must have rows: " + std::to_string(rows));
        store += pictures::RawScreenBytes(picture);
    }
    if (store.size() != static_cast<std::size_t>(assets::GALLERY_STORE_BYTES))
        return Fail("store has the wrong size");
    // The program is read only after the whole store has passed, so a bad picture leaves
    // PROGRAM_OUT untouched.
    std::string program;
    if (!pc::ReadFileWhole(argv[1], program)) return Fail(std::string("cannot read ") + argv[1]);
    if (!pc::WriteFileWhole(argv[2], program + store)) return Fail(std::string("cannot write ") + argv[2]);
    // Makes the written file executable, since it is a program.
    chmod(argv[2], 0755);
    return 0;
}
