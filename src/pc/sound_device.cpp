#include "pc/sound_device.h"

#include <xmp.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "pc/file_io.h"
#include "pc/machine.h"
#include "pc/speaker.h"

namespace pc {
namespace {

// libxmp's documented range of mixing rates.
constexpr int MIN_RATE = 8000;
constexpr int MAX_RATE = 48000;
// The card's buffer: short enough that a sound follows its call within
// 50 ms even when the driver keeps two of them queued.
constexpr int MAX_BUFFER_MS = 25;
constexpr int RECORD_CHUNK_FRAMES = 4096;
constexpr uint32_t WAV_HEADER_BYTES = 44;
constexpr int64_t NS_PER_SECOND = 1000000000;

struct Recording {
    bool requested = false;
    std::string path;
    OutputFile out;  // open once the format is known
    SoundFormat format;
    std::vector<int64_t> pendingBeepNs;  // bells before the format was known
    int64_t frames = 0;
    int error = 0;
    bool finished = false;
};

struct SoundDevice {
    bool open = false;
    bool toRecording = false;
    bool cardOpen = false;
    SoundFormat format;
    xmp_context player = nullptr;            // owned by the program's thread
    std::atomic<xmp_context> live{nullptr};  // what the mixer plays
    std::atomic<bool> mixing{false};         // the audio thread is inside live
    std::atomic<bool> muted{false};
    std::atomic<int64_t> cardFrames{0};  // frames the card has pulled since it opened
    bool cardForSpeakerOnly = false;     // opened for a bell before any music
    bool noCardForMusic = false;         // the music asked for a card and none answered
    bool musicDeclined = false;          // the reader said no to the music
    Speaker speaker;
    Recording recording;
};

SoundDevice sound;

int BytesPerFrame(const SoundFormat& format) {
    return (format.eightBit ? 1 : 2) * (format.mono ? 1 : 2);
}

uint8_t SilenceOf(const SoundFormat& format) {
    return format.eightBit ? 0x80 : 0x00;  // 8-bit output is unsigned
}

// Mixes the next bytes of the module, or silence, and the speaker over it;
// firstFrame places the buffer on the output's timeline.
void Mix(xmp_context player, uint8_t* buffer, int bytes, const SoundFormat& format, int64_t firstFrame) {
    if (!player || xmp_play_buffer(player, buffer, bytes, 0) != 0 || sound.muted.load())
        std::memset(buffer, SilenceOf(format), static_cast<std::size_t>(bytes));
    AddSpeaker(sound.speaker, buffer, bytes / BytesPerFrame(format), firstFrame, format.rate, format.eightBit,
               format.mono);
}

SoundCard& Card() {
    static SoundCard card;
    return card;
}

// Takes the module away from the audio thread; once this returns, the
// thread no longer touches it.
void Withdraw() {
    sound.live.store(nullptr);
    while (sound.mixing.load()) std::this_thread::yield();
}

int BufferFrames(int rate) {
    int frames = 4096;
    while (frames > 256 && frames * 1000 > rate * MAX_BUFFER_MS) frames /= 2;
    return frames;
}

bool OpenCard(const SoundFormat& format) {
    sound.cardFrames.store(0);
    if (!Card().open || !Card().open(format, BufferFrames(format.rate))) return false;
    sound.cardOpen = true;
    return true;
}

void CloseCard() {
    if (!sound.cardOpen) return;
    Card().close();
    sound.cardOpen = false;
}

void StartRecordingFile(const SoundFormat& format) {
    Recording& r = sound.recording;
    r.format = format;
    for (const int64_t ns : r.pendingBeepNs) StartBeep(sound.speaker, FramesAtClock(ns, format.rate));
    r.pendingBeepNs.clear();
    if (!OpenOutput(r.out, r.path)) {
        r.error = r.out.error;
        return;
    }
    const std::string header = WavHeader(format, 0);
    if (!WriteOutput(r.out, header.data(), header.size())) r.error = r.out.error;
}

// The recording takes the mixed output up to this clock time.
void RecordUpTo(int64_t clockNs) {
    Recording& r = sound.recording;
    if (!r.out.file || r.error) return;
    const int64_t target = FramesAtClock(clockNs, r.format.rate);
    const int frameBytes = BytesPerFrame(r.format);
    std::vector<uint8_t> chunk;
    while (r.frames < target) {
        const int frames = static_cast<int>(std::min<int64_t>(target - r.frames, RECORD_CHUNK_FRAMES));
        chunk.resize(static_cast<std::size_t>(frames * frameBytes));
        Mix(sound.live.load(), chunk.data(), frames * frameBytes, r.format, r.frames);
        if (!WriteOutput(r.out, chunk.data(), chunk.size())) {
            r.error = r.out.error;
            return;
        }
        r.frames += frames;
    }
}

// The real sizes go into the header where the file can be rewound; a
// recording into a pipe keeps its opening header. Then the file is moved
// into place.
void FinishRecordingFile(Recording& r) {
    const uint64_t bytes = static_cast<uint64_t>(r.frames) * static_cast<uint64_t>(BytesPerFrame(r.format));
    const std::string header =
        WavHeader(r.format, static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX - WAV_HEADER_BYTES)));
    if (!r.error && std::fflush(r.out.file) == 0 && std::fseek(r.out.file, 0, SEEK_SET) == 0 &&
        !WriteOutput(r.out, header.data(), header.size()))
        r.error = r.out.error;
    if (!r.error && !FinishOutput(r.out)) r.error = r.out.error;
}

// Ends the recording at the clock's time and moves it into place; a run
// that never opened the output records silence in the usual format. A
// recording that could not even be opened is a failure like any other.
int FinishRecording() {
    Recording& r = sound.recording;
    if (!r.requested || r.finished) return r.error;
    r.finished = true;
    if (!r.out.file && !r.error) StartRecordingFile(SoundFormat{});
    RecordUpTo(ClockNs(TheMachine().clock));
    if (r.out.file) FinishRecordingFile(r);
    if (r.error) {
        AbandonOutput(r.out);
        r.out.path = r.path;
        r.out.error = r.error;
        ReportFailure(OutputFailure(r.out));
    }
    return r.error;
}

// Every way out of the run: the card is closed, the recording written.
void ReleaseSoundDevice() {
    CloseSoundOutput();
    FinishRecording();
}

void ApplyListeningOptions(xmp_context player) {
    const HostOptions& o = TheMachine().options;
    xmp_set_player(player, XMP_PLAYER_VOLUME, o.volume);
    xmp_set_player(player, XMP_PLAYER_MIX, o.separation);
    const int interp = o.interpolation == "nearest"  ? XMP_INTERP_NEAREST
                       : o.interpolation == "linear" ? XMP_INTERP_LINEAR
                                                     : XMP_INTERP_SPLINE;
    xmp_set_player(player, XMP_PLAYER_INTERP, interp);
}

void FreePlayer(xmp_context player, bool loaded, bool started) {
    if (started) xmp_end_player(player);
    if (loaded) xmp_release_module(player);
    xmp_free_context(player);
}

}  // namespace

void UseSoundCard(const SoundCard& card) {
    Card() = card;
}

// The card's thread: takes what is live, never waits for the program.
void MixForCard(uint8_t* buffer, int bytes) {
    sound.mixing.store(true);
    const int64_t first = sound.cardFrames.fetch_add(bytes / BytesPerFrame(sound.format));
    Mix(sound.live.load(), buffer, bytes, sound.format, first);
    sound.mixing.store(false);
}

bool NoSoundCard() {
    return sound.noCardForMusic;
}

void SpeakerBeep() {
    if (sound.open && sound.toRecording) {
        StartBeep(sound.speaker, FramesAtClock(ClockNs(TheMachine().clock), sound.format.rate));
        return;
    }
    if (sound.recording.requested) {  // placed when the recording knows its rate
        sound.recording.pendingBeepNs.push_back(ClockNs(TheMachine().clock));
        return;
    }
    if (!sound.open && TheMachine().presenter) {
        SoundFormat format;
        if (!OpenCard(format)) return;
        sound.format = format;
        sound.open = sound.cardForSpeakerOnly = true;
    }
    if (sound.cardOpen) StartBeep(sound.speaker, sound.cardFrames.load());
}

int64_t FramesAtClock(int64_t clockNs, int rate) {
    return clockNs / NS_PER_SECOND * rate + clockNs % NS_PER_SECOND * rate / NS_PER_SECOND;
}

std::string WavHeader(const SoundFormat& format, uint32_t dataBytes) {
    std::string h;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) h += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    auto put16 = [&](uint16_t v) {
        h += static_cast<char>(v & 0xFF);
        h += static_cast<char>(v >> 8);
    };
    const uint16_t channels = format.mono ? 1 : 2;
    const uint16_t bits = format.eightBit ? 8 : 16;
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    h += "RIFF";
    put32(WAV_HEADER_BYTES - 8 + dataBytes);
    h += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(channels);
    put32(static_cast<uint32_t>(format.rate));
    put32(static_cast<uint32_t>(format.rate) * blockAlign);
    put16(blockAlign);
    put16(bits);
    h += "data";
    put32(dataBytes);
    return h;
}

void InitSoundDevice(Machine& machine) {
    CloseSoundOutput();
    AbandonOutput(sound.recording.out);
    sound.recording = Recording{};
    sound.recording.requested = !machine.options.audioPath.empty();
    sound.recording.path = machine.options.audioPath;
    sound.muted.store(false);
    sound.noCardForMusic = false;
    sound.musicDeclined = false;
    ResetSpeaker(sound.speaker);
    AddReleaseHook(ReleaseSoundDevice);
}

void SoundClockAdvanced() {
    if (sound.toRecording) RecordUpTo(ClockNs(TheMachine().clock));
}

void ToggleSoundMute() {
    sound.muted.store(!sound.muted.load());
}

bool SoundMuted() {
    return sound.muted.load();
}

void DeclineMusic() {
    sound.musicDeclined = true;
}

bool MusicCanPlay() {
    return !sound.musicDeclined && !sound.noCardForMusic;
}

bool OpenSoundOutput(SoundFormat& format) {
    format.rate = std::clamp(format.rate, MIN_RATE, MAX_RATE);
    if (sound.open && sound.cardForSpeakerOnly) {  // the music's own format now
        CloseCard();
        sound.open = sound.cardForSpeakerOnly = false;
    }
    if (sound.open) {
        format = sound.format;
        return true;
    }
    if (sound.recording.requested) {
        if (sound.recording.finished) return false;
        sound.format = format;
        if (!sound.recording.out.file && !sound.recording.error) StartRecordingFile(format);
        sound.format = sound.recording.format;
        format = sound.format;
        sound.toRecording = true;
        sound.open = true;
        SoundClockAdvanced();  // silence up to now
        return true;
    }
    if (!TheMachine().presenter) return false;  // headless: no sound output
    sound.format = format;
    if (!OpenCard(format)) {
        sound.noCardForMusic = true;
        return false;
    }
    sound.open = true;
    return true;
}

ModuleResult PlayModule(const uint8_t* data, std::size_t size, bool vblankTiming, int extraChannels) {
    StopModule();
    xmp_context player = xmp_create_context();
    if (!player) return ModuleResult::NO_MEMORY;
    if (extraChannels > 0 && xmp_start_smix(player, extraChannels, 0) != 0) {
        FreePlayer(player, false, false);
        return ModuleResult::DEVICE_FAILURE;
    }
    const int loaded = xmp_load_module_from_memory(player, data, static_cast<long>(size));
    if (loaded != 0) {
        const bool noMemory = loaded == -XMP_ERROR_SYSTEM && xmp_syserrno() == ENOMEM;
        FreePlayer(player, false, false);
        return noMemory ? ModuleResult::NO_MEMORY : ModuleResult::BAD_MODULE;
    }
    if (vblankTiming)
        xmp_set_player(player, XMP_PLAYER_FLAGS, xmp_get_player(player, XMP_PLAYER_FLAGS) | XMP_FLAGS_VBLANK);
    const SoundFormat format = sound.open ? sound.format : SoundFormat{};
    const int mixFormat =
        (format.eightBit ? XMP_FORMAT_8BIT | XMP_FORMAT_UNSIGNED : 0) | (format.mono ? XMP_FORMAT_MONO : 0);
    if (xmp_start_player(player, format.rate, mixFormat) != 0) {
        FreePlayer(player, true, false);
        return ModuleResult::DEVICE_FAILURE;
    }
    ApplyListeningOptions(player);
    SoundClockAdvanced();  // what came before the module stays silent
    sound.player = player;
    if (sound.open) sound.live.store(player);
    return ModuleResult::PLAYING;
}

void StopModule() {
    if (!sound.player) return;
    SoundClockAdvanced();  // the module plays up to now
    Withdraw();
    FreePlayer(sound.player, true, true);
    sound.player = nullptr;
}

int CloseSoundOutput() {
    StopModule();
    CloseCard();
    const bool toRecording = sound.toRecording;
    sound.open = sound.cardForSpeakerOnly = false;
    sound.toRecording = false;
    return toRecording ? FinishRecording() : 0;
}

void NoteSoundCall(const std::string& call) {
    Machine& m = TheMachine();
    TraceLine(m.trace, ClockMs(m.clock), "sound " + call);
}

}  // namespace pc
