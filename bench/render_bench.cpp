// The pixel renderer: one full frame of the adapter, as the window draws it
// whenever the device changes.
#include <benchmark/benchmark.h>

#include "pc/device.h"
#include "pc/render.h"

namespace {

void FillScreen(pc::TextDevice& device) {
    pc::SetTextMode(device);
    for (int i = 0; i < pc::SCREEN_BYTES; i += 2) {
        device.cells[i] = static_cast<uint8_t>(i * 7);
        device.cells[i + 1] = static_cast<uint8_t>(i * 13);
    }
}

void BM_RenderFrame(benchmark::State& state) {
    pc::TextDevice device;
    FillScreen(device);
    device.cellWidth = static_cast<int>(state.range(0));
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        pc::RenderDevice(device, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetLabel(std::to_string(device.cellWidth) + "-dot cells");
}
BENCHMARK(BM_RenderFrame)->Arg(8)->Arg(9)->Unit(benchmark::kMicrosecond);

// A sparse screen, as the menus and the reader's margins are: one line of
// text in every fifth row, the rest blank.
void BM_RenderSparseFrame(benchmark::State& state) {
    pc::TextDevice device;
    pc::SetTextMode(device);
    for (int row = 0; row < pc::SCREEN_ROWS; row += 5)
        for (int column = 10; column < 70; ++column)
            device.cells[row * pc::ROW_BYTES + column * 2] = 'A' + column % 26;
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        pc::RenderDevice(device, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_RenderSparseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
