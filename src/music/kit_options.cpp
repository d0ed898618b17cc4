#include "music/kit_options.h"

namespace music {
namespace {

constexpr std::size_t MAX_DECIMAL_DIGITS = 9;  // stays inside 32 bits
constexpr std::size_t MAX_HEX_DIGITS = 7;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

KitError ApplyOutputMode(std::string_view modes, SoundSettings& settings) {
    for (char c : modes) {
        switch (c) {
        case '8': settings.outputMode = static_cast<uint8_t>((settings.outputMode & ~OUTPUT_16BIT) | OUTPUT_8BIT); break;
        case '1': settings.outputMode = static_cast<uint8_t>((settings.outputMode & ~OUTPUT_8BIT) | OUTPUT_16BIT); break;
        case 'm': settings.outputMode = static_cast<uint8_t>((settings.outputMode & ~OUTPUT_STEREO) | OUTPUT_MONO); break;
        case 's': settings.outputMode = static_cast<uint8_t>((settings.outputMode & ~OUTPUT_MONO) | OUTPUT_STEREO); break;
        default: return KitError::INVALID_OUTPUT_MODE_CHARACTER;
        }
    }
    return KitError::NONE;
}

}  // namespace

int32_t ParseKitDecimal(std::string_view text) {
    if (text.empty() || text.size() > MAX_DECIMAL_DIGITS) return 0;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

int32_t ParseKitHex(std::string_view text) {
    if (text.empty() || text.size() > MAX_HEX_DIGITS) return 0;
    int32_t value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return 0;
        value = value * 16 + digit;
    }
    return value;
}

KitError ApplyKitOption(std::string_view option, SoundSettings& settings) {
    if (option.empty() || (option[0] != '-' && option[0] != '/')) return KitError::INVALID_COMMAND_LINE_OPTION;
    if (option.size() < 2) return KitError::UNKNOWN_OPTION_CHARACTER;
    const std::string_view value = option.substr(2);
    switch (option[1]) {
    case 's': {
        const int32_t device = ParseKitDecimal(value);
        if (device < DEVICE_FIRST || device > DEVICE_NO_SOUND) return KitError::ILLEGAL_SOUND_DEVICE;
        settings.device = device;
        return KitError::NONE;
    }
    case 'p': settings.port = ParseKitHex(value); return KitError::NONE;
    case 'i': settings.irq = ParseKitDecimal(value); return KitError::NONE;
    case 'd': settings.dma = ParseKitDecimal(value); return KitError::NONE;
    case 'm': settings.mixingRate = ParseKitDecimal(value); return KitError::NONE;
    case 'o': return ApplyOutputMode(value, settings);
    case 'e': settings.useEms = false; return KitError::NONE;
    case 't': settings.modSpeedOnly = true; return KitError::NONE;
    case 'u': settings.twoVoicesPerChannel = true; return KitError::NONE;
    case 'v': return KitError::NONE;
    default: return KitError::UNKNOWN_OPTION_CHARACTER;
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
