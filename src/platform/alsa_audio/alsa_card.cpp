// The sound card on ALSA: a thread of its own pulls the mix one period at a
// time and writes it to the "default" device.
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include "pc/sound_device.h"
#include "platform/alsa_audio/alsa_audio_platform.h"

namespace platform {
namespace {

constexpr const char* DEVICE = "default";
// The device holds this many of the mixer's buffers, and never more than
// 50 ms: the music stays in step with the screen.
constexpr int BUFFERS_QUEUED = 2;
constexpr int64_t MAX_LATENCY_US = 50000;
constexpr int64_t US_PER_SECOND = 1000000;

struct Card {
    snd_pcm_t* pcm = nullptr;
    std::thread thread;
    std::atomic<bool> stopping{false};
    int periodFrames = 0;
    int frameBytes = 0;
};

Card card;

// alsa-lib and its PulseAudio and PipeWire plugins print their own
// complaints to stderr, over the picture in a terminal: while they work,
// standard error goes nowhere. Nothing of ours writes there meanwhile.
struct QuietStderr {
    int saved = dup(STDERR_FILENO);
    QuietStderr() {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
};

// The program's thread handles every signal: threads started meanwhile
// (ours, and any a plugin starts while opening) inherit them blocked.
struct SignalsBlocked {
    sigset_t before{};
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
};

void QuietError(const char*, int, const char*, int, const char*, ...) {}

// How long the thread waits for room on the device before it looks at
// the stop flag again.
constexpr int WAIT_MS = 20;

// Writes one period, recovering from underruns; false when the device is
// gone or the card is closing. The device is non-blocking, so only this
// thread ever calls into it while it plays (alsa-lib's handles are not
// shared between threads).
bool WritePeriod(const uint8_t* bytes) {
    snd_pcm_uframes_t left = static_cast<snd_pcm_uframes_t>(card.periodFrames);
    while (left > 0) {
        if (card.stopping.load()) return false;
        const snd_pcm_sframes_t written = snd_pcm_writei(card.pcm, bytes, left);
        if (written == -EAGAIN) {
            const int ready = snd_pcm_wait(card.pcm, WAIT_MS);
            if (ready < 0 && snd_pcm_recover(card.pcm, ready, 1) < 0) return false;
            continue;
        }
        if (written < 0) {
            if (snd_pcm_recover(card.pcm, static_cast<int>(written), 1) < 0) return false;
            continue;
        }
        bytes += written * card.frameBytes;
        left -= static_cast<snd_pcm_uframes_t>(written);
    }
    return true;
}

void Play() {
    std::vector<uint8_t> period(static_cast<std::size_t>(card.periodFrames * card.frameBytes));
    do {
        pc::MixForCard(period.data(), static_cast<int>(period.size()));
    } while (WritePeriod(period.data()));
}

bool Configure(const pc::SoundFormat& format, int bufferFrames) {
    const int channels = format.mono ? 1 : 2;
    const unsigned latencyUs = static_cast<unsigned>(
        std::min(int64_t{BUFFERS_QUEUED} * bufferFrames * US_PER_SECOND / format.rate, MAX_LATENCY_US));
    if (snd_pcm_set_params(card.pcm, format.eightBit ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16,
                           SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(channels),
                           static_cast<unsigned>(format.rate), 1, latencyUs) < 0)
        return false;
    snd_pcm_uframes_t bufferSize = 0;
    snd_pcm_uframes_t periodSize = 0;
    if (snd_pcm_get_params(card.pcm, &bufferSize, &periodSize) < 0 || periodSize == 0) return false;
    card.periodFrames = static_cast<int>(periodSize);
    card.frameBytes = (format.eightBit ? 1 : 2) * channels;
    return true;
}

// Closes a device that never started playing.
bool Abandon() {
    if (card.pcm) snd_pcm_close(card.pcm);
    card.pcm = nullptr;
    return false;
}

bool Open(const pc::SoundFormat& format, int bufferFrames) {
    if (card.pcm) return false;
    const QuietStderr quiet;
    const SignalsBlocked blocked;
    snd_lib_error_set_handler(QuietError);
    if (snd_pcm_open(&card.pcm, DEVICE, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        card.pcm = nullptr;
        return false;
    }
    if (!Configure(format, bufferFrames)) return Abandon();
    card.stopping.store(false);
    try {
        card.thread = std::thread(Play);
    } catch (const std::system_error&) {  // no thread to spare
        return Abandon();
    }
    return true;
}

void Close() {
    if (!card.pcm) return;
    const QuietStderr quiet;
    card.stopping.store(true);  // the thread sees it within WAIT_MS
    if (card.thread.joinable()) card.thread.join();
    snd_pcm_drop(card.pcm);
    snd_pcm_close(card.pcm);
    card.pcm = nullptr;
}

}  // namespace

const pc::SoundCard ALSA_CARD = {Open, Close};

}  // namespace platform
