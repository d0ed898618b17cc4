#include "support/alsa_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "support/run_glimmox.h"

namespace testing_support {
namespace {

// 44100 Hz stereo 16-bit is 1764 bytes in 10 ms: four times that.
constexpr std::size_t BYTES_PER_TICK = 4 * 1764;
constexpr auto TICK = std::chrono::milliseconds(10);
constexpr std::size_t KEPT_BYTES = 4 << 20;

}  // namespace

AlsaSink::AlsaSink(const std::string& dir) : configPath(dir + "/asound.conf") {
    const std::string fifo = dir + "/card.wav";
    mkfifo(fifo.c_str(), 0600);
    fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    WriteFile(configPath, "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" + fifo +
                              "\"\n  format \"wav\"\n}\n");
    reader = std::thread([this] { Drain(); });
}

AlsaSink::~AlsaSink() {
    stopping.store(true);
    reader.join();
    if (fd >= 0) close(fd);
}

std::string AlsaSink::Received() {
    const std::lock_guard<std::mutex> hold(lock);
    return kept;
}

// Reads at most BYTES_PER_TICK a tick: the null device under the plugin
// takes samples at once, so this is what paces the card's thread.
void AlsaSink::Drain() {
    char buffer[BYTES_PER_TICK];
    while (!stopping.load()) {
        const ssize_t n = fd >= 0 ? read(fd, buffer, sizeof buffer) : -1;
        if (n > 0) {
            total.fetch_add(static_cast<std::size_t>(n));
            const std::lock_guard<std::mutex> hold(lock);
            if (kept.size() < KEPT_BYTES) kept.append(buffer, static_cast<std::size_t>(n));
        }
        std::this_thread::sleep_for(TICK);
    }
}

std::string NoSoundCardEnvironment(const std::string& dir) {
    const std::string path = dir + "/no-card.conf";
    WriteFile(path, "pcm.!default { type hw card 97 }\n");
    return "ALSA_CONFIG_PATH=" + path;
}

}  // namespace testing_support
