// A sound card for the tests on a machine without one: alsa-lib reads its
// whole configuration from ALSA_CONFIG_PATH, which names a file written
// here whose default device is the file plugin, writing WAV into a FIFO
// that a thread of the test drains at a few times the playing speed.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class AlsaSink {
  public:
    // The configuration and the FIFO go into dir; the FIFO is open for
    // reading before the program starts, so the plugin's open does not wait.
    explicit AlsaSink(const std::string& dir);
    ~AlsaSink();
    AlsaSink(const AlsaSink&) = delete;
    AlsaSink& operator=(const AlsaSink&) = delete;

    // NAME=VALUE for the program's environment.
    std::string Environment() const { return "ALSA_CONFIG_PATH=" + configPath; }
    // The first bytes written (WAV header, then samples), up to a few MB.
    std::string Received();
    std::size_t TotalBytes() const { return total.load(); }

  private:
    void Drain();

    std::string configPath;
    int fd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> total{0};
    std::mutex lock;
    std::string kept;
    std::thread reader;
};

// NAME=VALUE for a program that must find no sound device whatever this
// machine has: the default device is a card that is not there.
std::string NoSoundCardEnvironment(const std::string& dir);

}  // namespace testing_support
