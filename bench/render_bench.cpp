// The pixel renderer: one full frame of the adapter, as the window draws it
// whenever the device changes.
#include <benchmark/benchmark.h>

#include "host/device.h"
#include "host/render.h"

namespace {

void FillScreen(host::TextDevice& device) {
    host::SetTextMode(device);
    for (int i = 0; i < host::SCREEN_BYTES; i += 2) {
        device.cells[i] = static_cast<uint8_t>(i * 7);
        device.cells[i + 1] = static_cast<uint8_t>(i * 13);
    }
}

void BM_RenderFrame(benchmark::State& state) {
    host::TextDevice device;
    FillScreen(device);
    device.cellWidth = static_cast<int>(state.range(0));
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        host::RenderDevice(device, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetLabel(std::to_string(device.cellWidth) + "-dot cells");
}
BENCHMARK(BM_RenderFrame)->Arg(8)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
