#include "music/sound_kit.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "display/console.h"
#include "music/kit_messages.h"
#include "music/kit_options.h"
#include "music/module_check.h"
#include "pc/host.h"

namespace music {
namespace {

// Past this a module would not have fitted in a PC's memory either.
constexpr std::size_t MAX_MODULE_BYTES = 64u << 20;
constexpr int MAX_EXTRA_CHANNELS = 32;

struct KitState {
    SoundSettings settings;
    bool started = false;
    int device = DEVICE_DETECT;
    ModuleHandle module = 0;  // the module playing, 0 when none
    ModuleHandle lastHandle = 0;
};

KitState kit;

[[noreturn]] void KitFailure(KitError error) {
    display::ResetTextMode();
    display::WriteText("MIDAS Error: " + std::string(KitErrorMessage(error)));
    display::EndLine();
    ShutDownSoundKit();
    pc::Terminate(0);
}

[[noreturn]] void ShutdownFailure(KitError error) {
    display::WriteText("FATAL: MIDAS uninitialization error: " + std::string(KitErrorMessage(error)));
    display::EndLine();
    pc::Terminate(0);
}

void FailIf(KitError error) {
    if (error != KitError::NONE) KitFailure(error);
}

pc::SoundFormat OutputFormat(const SoundSettings& s) {
    pc::SoundFormat format;
    format.rate = s.mixingRate;
    format.eightBit = (s.outputMode & OUTPUT_8BIT) != 0;
    format.mono = (s.outputMode & OUTPUT_MONO) != 0;
    return format;
}

// Without port, IRQ and DMA the card's values are detected; with all
// three the kit trusts them and the card itself must answer.
KitError OpenNamedDevice(pc::SoundFormat& format) {
    if (pc::OpenSoundOutput(format)) return KitError::NONE;
    const SoundSettings& s = kit.settings;
    const bool valuesGiven = s.port != VALUE_UNSET && s.irq != VALUE_UNSET && s.dma != VALUE_UNSET;
    return valuesGiven ? KitError::HARDWARE_FAILURE : KitError::UNABLE_TO_DETECT_DEVICE_VALUES;
}

KitError ReadModuleFile(const std::string& fileName, std::vector<uint8_t>& bytes) {
    int dosError = 0;
    std::FILE* file = pc::OpenDataFile(fileName, dosError);
    if (!file) return KitErrorOfDosOpen(dosError);
    KitError error = KitError::NONE;
    uint8_t chunk[65536];
    for (;;) {
        pc::CheckForSignals();
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > MAX_MODULE_BYTES) {
            error = KitError::OUT_OF_CONVENTIONAL_MEMORY;
            break;
        }
        if (got < sizeof chunk) {
            if (std::ferror(file)) error = KitError::UNABLE_TO_READ_FILE;
            break;
        }
    }
    std::fclose(file);
    return error;
}

KitError KitErrorOf(pc::ModuleResult result) {
    switch (result) {
    case pc::ModuleResult::PLAYING:
        return KitError::NONE;
    case pc::ModuleResult::BAD_MODULE:
        return KitError::INVALID_MODULE_FILE;
    case pc::ModuleResult::NO_MEMORY:
        return KitError::OUT_OF_CONVENTIONAL_MEMORY;
    case pc::ModuleResult::DEVICE_FAILURE:
        return KitError::HARDWARE_FAILURE;
    }
    return KitError::UNDEFINED;
}

}  // namespace

void ResetSoundSettings() {
    pc::NoteSoundCall("reset");
    kit.settings = SoundSettings{};
}

void ReadEnvironmentOptions() {
    pc::NoteSoundCall("env");
    FailIf(ApplyKitOptionList(pc::EnvironmentVariable("MIDAS"), kit.settings));
}

void ReadCommandLineOptions(int first, int count) {
    pc::NoteSoundCall("cmdline " + std::to_string(first) + " " + std::to_string(count));
    for (int i = first; i < first + count; ++i) FailIf(ApplyKitOption(pc::Parameter(i), kit.settings));
}

void StartSoundKit() {
    pc::SoundFormat format = OutputFormat(kit.settings);
    int device = kit.settings.device;
    KitError error = KitError::NONE;
    if (device == DEVICE_DETECT)
        device = pc::OpenSoundOutput(format) ? DEVICE_FIRST : DEVICE_NO_SOUND;
    else if (device <= DEVICE_LAST_CARD)
        error = OpenNamedDevice(format);
    pc::NoteSoundCall("start " + std::to_string(device));
    FailIf(error);
    kit.device = device;
    kit.started = true;
}

ModuleHandle LoadAndPlayModule(const std::string& fileName, int extraChannels) {
    pc::NoteSoundCall("load " + fileName);
    if (!kit.started) KitFailure(KitError::CHANNELS_NOT_OPEN);
    if (extraChannels < 0 || extraChannels > MAX_EXTRA_CHANNELS) KitFailure(KitError::INVALID_ARGUMENTS);
    std::vector<uint8_t> bytes;
    FailIf(ReadModuleFile(fileName, bytes));
    const ModuleCheck check = CheckModule(bytes.data(), bytes.size());
    FailIf(check.error);
    const bool vblank = kit.settings.modSpeedOnly && check.format == ModuleFormat::MOD;
    FailIf(KitErrorOf(pc::PlayModule(bytes.data(), bytes.size(), vblank, extraChannels)));
    kit.module = ++kit.lastHandle;
    return kit.module;
}

void StopAndFreeModule(ModuleHandle handle) {
    pc::NoteSoundCall("stop");
    if (handle == 0 || handle != kit.module) KitFailure(KitError::INVALID_ARGUMENTS);
    pc::StopModule();
    kit.module = 0;
}

void ShutDownSoundKit() {
    pc::NoteSoundCall("shutdown");
    if (kit.module != 0) {
        pc::StopModule();
        kit.module = 0;
    }
    if (!kit.started) return;
    kit.started = false;
    const int error = pc::CloseSoundOutput();
    if (error != 0) ShutdownFailure(error == ENOSPC ? KitError::DISK_FULL : KitError::UNABLE_TO_WRITE_FILE);
}

}  // namespace music
