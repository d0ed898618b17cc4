// The desktop's sound card (ALSA's default device) as the program's entry lists it.
#pragma once

#include "pc/sound_device.h"

namespace platform {

extern const pc::SoundCard ALSA_CARD;

}  // namespace platform
