// The sound kit's failure messages: the coded ones 1-31 in code order, then
// the module-format and option messages.
#pragma once

#include <array>
#include <string_view>

namespace music {

enum class KitError : int {
    NONE = 0,
    UNDEFINED,
    OUT_OF_CONVENTIONAL_MEMORY,
    CONVENTIONAL_HEAP_CORRUPTED,
    INVALID_CONVENTIONAL_BLOCK,
    OUT_OF_EMS_MEMORY,
    EMS_HEAP_CORRUPTED,
    INVALID_EMS_BLOCK,
    EMM_FAILURE,
    OUT_OF_SOUNDCARD_MEMORY,
    SOUNDCARD_HEAP_CORRUPTED,
    INVALID_SOUNDCARD_BLOCK,
    OUT_OF_INSTRUMENT_HANDLES,
    UNABLE_TO_OPEN_FILE,
    UNABLE_TO_READ_FILE,
    INVALID_MODULE_FILE,
    INVALID_INSTRUMENT,
    INVALID_PATTERN_DATA,
    INVALID_CHANNEL_NUMBER,
    INVALID_INSTRUMENT_HANDLE,
    CHANNELS_NOT_OPEN,
    HARDWARE_FAILURE,
    INVALID_ARGUMENTS,
    FILE_DOES_NOT_EXIST,
    INVALID_FILE_HANDLE,
    ACCESS_DENIED,
    FILE_EXISTS,
    TOO_MANY_OPEN_FILES,
    DISK_FULL,
    UNEXPECTED_END_OF_FILE,
    INVALID_PATH,
    UNABLE_TO_WRITE_FILE,
    // Not coded: the module loader's and the option parser's own.
    UNKNOWN_MODULE_FORMAT,
    INVALID_COMMAND_LINE_OPTION,
    ILLEGAL_SOUND_DEVICE,
    INVALID_OUTPUT_MODE_CHARACTER,
    UNKNOWN_OPTION_CHARACTER,
    UNABLE_TO_DETECT_DEVICE_VALUES,
    UNABLE_TO_DETECT_DEVICE,
    COUNT
};

constexpr int LAST_CODED_ERROR = static_cast<int>(KitError::UNABLE_TO_WRITE_FILE);

// Indexed by KitError; entry 0 (no error) is empty.
extern const std::array<std::string_view, static_cast<int>(KitError::COUNT)> KitErrorMessages;

std::string_view KitErrorMessage(KitError error);

// The kit's message for a failed open, from the DOS error number.
KitError KitErrorOfDosOpen(int dosError);

}  // namespace music
