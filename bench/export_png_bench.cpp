// The export's PNG step for gallery screens, on the .bin files an export
// wrote: read the cells, draw them, encode the PNG, as --export does for
// each screen. Prints the CPU seconds a screen takes (the mean of RUNS
// passes) and the PNG's size, one line a file, for bench/export_bench.sh.
// Usage: export_png_bench RUNS FILE.bin...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "export/indexed_png.h"
#include "export/issue_content.h"
#include "export/screen_pictures.h"
#include "pc/machine.h"

namespace {

constexpr std::size_t SAUCE_BYTES = 129;  // end-of-file mark and the record
constexpr std::size_t ROW_BYTES = 160;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: export_png_bench RUNS FILE.bin...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    pc::HostOptions options;
    options.display = "headless";
    options.clock = pc::ClockKind::VIRTUAL;
    pc::InitMachine(options);
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.size() < SAUCE_BYTES + ROW_BYTES) {
            std::fprintf(stderr, "export_png_bench: %s is not an exported .bin\n", argv[i]);
            return 1;
        }
        exports::GalleryPiece piece;
        piece.cells = bytes.substr(0, bytes.size() - SAUCE_BYTES);
        piece.rows = static_cast<int>(piece.cells.size() / ROW_BYTES);
        exports::RenderGalleryScreen(piece);  // the font and palette are set up once
        std::size_t size = 0;
        const double start = CpuSeconds();
        for (int run = 0; run < runs; ++run)
            size = exports::EncodePng(exports::RenderGalleryScreen(piece)).size();
        std::printf("%s %.6f %zu\n", argv[i], (CpuSeconds() - start) / runs, size);
    }
    return 0;
}
