// The sound kit's settings and its option parser: "-" or "/", a lower-case
// letter, a value. Pure: the kit feeds it the MIDAS variable and the
// command-line parameters.
#pragma once

#include <cstdint>
#include <string_view>

#include "music/kit_messages.h"

namespace music {

constexpr int DEVICE_DETECT = 0;
constexpr int DEVICE_FIRST = 1;
constexpr int DEVICE_LAST_CARD = 4;  // 1-4: the host's sound output
constexpr int DEVICE_NO_SOUND = 5;
constexpr int32_t VALUE_UNSET = -1;
constexpr int32_t DEFAULT_MIXING_RATE = 44100;

// Output mode bits; none set is the device's own mode.
constexpr uint8_t OUTPUT_8BIT = 1;
constexpr uint8_t OUTPUT_16BIT = 2;
constexpr uint8_t OUTPUT_MONO = 4;
constexpr uint8_t OUTPUT_STEREO = 8;

struct SoundSettings {
    int device = DEVICE_DETECT;
    int32_t port = VALUE_UNSET;
    int32_t irq = VALUE_UNSET;
    int32_t dma = VALUE_UNSET;
    int32_t mixingRate = DEFAULT_MIXING_RATE;
    uint8_t outputMode = 0;
    bool useEms = true;
    bool modSpeedOnly = false;  // t: MOD speed values above 32 set the speed
    bool twoVoicesPerChannel = false;
};

// A decimal or hexadecimal value; 0 when the text does not parse whole.
int32_t ParseKitDecimal(std::string_view text);
int32_t ParseKitHex(std::string_view text);

// One option ("-s4", "/oms"); KitError::NONE when taken.
KitError ApplyKitOption(std::string_view option, SoundSettings& settings);

// Options separated by blanks, as in the MIDAS variable; stops at the
// first one refused.
KitError ApplyKitOptionList(std::string_view list, SoundSettings& settings);

}  // namespace music
