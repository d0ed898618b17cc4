// Renders the start of a module with libxmp as raw PCM (44,100 Hz, stereo,
// signed 16-bit little-endian), so that the native and the WebAssembly build
// of the mixer can be compared byte for byte (scripts/web-xmp-check), and
// says how long the mixing alone took (bench/web_bench.sh compares them).
//   xmp_render_check MODULE OUTPUT [SECONDS]
// Built with em++ the module comes from the embedded file system and OUTPUT
// is a path relative to node's working directory.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>  // before xmp.h, which would include it inside its extern "C"
#endif
#include <xmp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: xmp_render_check MODULE OUTPUT [SECONDS]\n");
        return 2;
    }
    constexpr int kRate = 44100, kFrameBytes = 4, kChunkFrames = 1024;
    const long seconds = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 10;
    std::string output = argv[2];
#ifdef __EMSCRIPTEN__
    EM_ASM({
        FS.mkdir('/host');
        FS.mount(NODEFS, {root : '.'}, '/host');
    });
    if (output.front() != '/') output = "/host/" + output;
#endif
    xmp_context ctx = xmp_create_context();
    if (int err = xmp_load_module(ctx, argv[1]); err != 0) {
        std::fprintf(stderr, "xmp_render_check: %s: xmp_load_module failed (%d)\n", argv[1], err);
        return 1;
    }
    if (xmp_start_player(ctx, kRate, 0) != 0) return 1;
    std::vector<short> pcm(static_cast<size_t>(seconds) * kRate * 2);
    const auto start = std::chrono::steady_clock::now();
    for (size_t at = 0; at < pcm.size(); at += kChunkFrames * 2) {
        const size_t frames = std::min<size_t>(kChunkFrames, (pcm.size() - at) / 2);
        int err = xmp_play_buffer(ctx, &pcm[at], static_cast<int>(frames) * kFrameBytes, 0);
        if (err != 0 && err != -XMP_END) return 1;
    }
    const double mixingMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);

    int peak = 0;
    for (short s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    std::FILE* f = std::fopen(output.c_str(), "wb");
    if (!f || std::fwrite(pcm.data(), sizeof pcm[0], pcm.size(), f) != pcm.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "xmp_render_check: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(stderr, "%s: %ld s, %zu bytes, peak %d, mixed in %.1f ms\n", argv[1], seconds,
                 pcm.size() * 2, peak, mixingMs);
    return peak > 0 ? 0 : 1;  // silence would compare equal and prove nothing
}
