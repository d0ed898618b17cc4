// Mixing the module at 44,100 Hz, 16-bit stereo, in the sound
// card's 1,024-frame buffers, as the audio thread does. "core%" is the share
// of one core that playing in real time costs (target: well under 1%).
#include <benchmark/benchmark.h>
#include <xmp.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/host.h"

namespace {

constexpr int RATE = 44100;
constexpr int BUFFER_FRAMES = 1024;
constexpr int FRAME_BYTES = 4;

std::vector<char> ReadModule() {
    const char* given = std::getenv("GLIMMOX_MODULE");
    const std::filesystem::path path =
        given ? std::filesystem::path(given)
              : std::filesystem::path(pc::ProgramFilePath()).parent_path().parent_path() / "GLIMMOX1.S3M";
    std::vector<char> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[65536];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(f);
    }
    return bytes;
}

// One second of music per iteration.
void BM_MixOneSecond(benchmark::State& state) {
    static const std::vector<char> module = ReadModule();
    if (module.empty()) {
        state.SkipWithError("no GLIMMOX1.S3M beside build/bench (or set GLIMMOX_MODULE)");
        return;
    }
    xmp_context player = xmp_create_context();
    if (xmp_load_module_from_memory(player, module.data(), static_cast<long>(module.size())) != 0 ||
        xmp_start_player(player, RATE, 0) != 0) {
        state.SkipWithError("libxmp does not play the module");
        xmp_free_context(player);
        return;
    }
    xmp_set_player(player, XMP_PLAYER_INTERP, static_cast<int>(state.range(0)));
    xmp_set_player(player, XMP_PLAYER_MIX, 70);
    std::vector<char> buffer(BUFFER_FRAMES * FRAME_BYTES);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int frames = 0; frames < RATE; frames += BUFFER_FRAMES) {
            xmp_play_buffer(player, buffer.data(), static_cast<int>(buffer.size()), 0);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["core%"] = 100.0 * spent.count() / static_cast<double>(state.iterations());
    const char* names[] = {"nearest", "linear", "spline"};
    state.SetLabel(names[state.range(0)]);
    xmp_end_player(player);
    xmp_release_module(player);
    xmp_free_context(player);
}
BENCHMARK(BM_MixOneSecond)
    ->Arg(XMP_INTERP_NEAREST)
    ->Arg(XMP_INTERP_LINEAR)
    ->Arg(XMP_INTERP_SPLINE)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
