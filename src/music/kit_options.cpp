#include "music/kit_options.h"

namespace music {
namespace {

constexpr int64_t MAX_VALUE = INT32_MAX;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A refused mode changes nothing; of two contrary characters the later wins.
KitError ApplyOutputMode(std::string_view modes, SoundSettings& settings) {
    if (modes.find_first_not_of("81ms") != std::string_view::npos)
        return KitError::INVALID_OUTPUT_MODE_CHARACTER;
    for (char c : modes) {
        const bool sizeBit = c == '8' || c == '1';
        const uint8_t set = c == '8'   ? OUTPUT_8BIT
                            : c == '1' ? OUTPUT_16BIT
                            : c == 'm' ? OUTPUT_MONO
                                       : OUTPUT_STEREO;
        const uint8_t group = sizeBit ? OUTPUT_8BIT | OUTPUT_16BIT : OUTPUT_MONO | OUTPUT_STEREO;
        settings.outputMode = static_cast<uint8_t>((settings.outputMode & ~group) | set);
    }
    return KitError::NONE;
}

}  // namespace

// A value too large for 32 bits does not parse either.
int32_t ParseKitDecimal(std::string_view text) {
    if (text.empty()) return 0;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        if (value > MAX_VALUE) return 0;
    }
    return static_cast<int32_t>(value);
}

int32_t ParseKitHex(std::string_view text) {
    if (text.empty()) return 0;
    int64_t value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return 0;
        value = value * 16 + digit;
        if (value > MAX_VALUE) return 0;
    }
    return static_cast<int32_t>(value);
}

KitError ApplyKitOption(std::string_view option, SoundSettings& settings) {
    if (option.empty() || (option[0] != '-' && option[0] != '/'))
        return KitError::INVALID_COMMAND_LINE_OPTION;
    if (option.size() < 2) return KitError::UNKNOWN_OPTION_CHARACTER;
    const std::string_view value = option.substr(2);
    switch (option[1]) {
    case 's': {
        const int32_t device = ParseKitDecimal(value);
        if (device < DEVICE_FIRST || device > DEVICE_NO_SOUND) return KitError::ILLEGAL_SOUND_DEVICE;
        settings.device = device;
        return KitError::NONE;
    }
    case 'p':
        settings.port = ParseKitHex(value);
        return KitError::NONE;
    case 'i':
        settings.irq = ParseKitDecimal(value);
        return KitError::NONE;
    case 'd':
        settings.dma = ParseKitDecimal(value);
        return KitError::NONE;
    case 'm':
        settings.mixingRate = ParseKitDecimal(value);
        return KitError::NONE;
    case 'o':
        return ApplyOutputMode(value, settings);
    case 'e':
        settings.useEms = false;
        return KitError::NONE;
    case 't':
        settings.modSpeedOnly = true;
        return KitError::NONE;
    case 'u':
        settings.twoVoicesPerChannel = true;
        return KitError::NONE;
    case 'v':
        return KitError::NONE;
    default:
        return KitError::UNKNOWN_OPTION_CHARACTER;
    }
}

KitError ApplyKitOptionList(std::string_view list, SoundSettings& settings) {
    std::size_t at = 0;
    while (at < list.size()) {
        if (list[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = list.find(' ', at);
        if (end == std::string_view::npos) end = list.size();
        const KitError error = ApplyKitOption(list.substr(at, end - at), settings);
        if (error != KitError::NONE) return error;
        at = end;
    }
    return KitError::NONE;
}

}  // namespace music
