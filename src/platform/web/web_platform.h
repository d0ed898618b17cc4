// The page's platform as the program's entry lists it: the canvas presenter
// and the Web Audio card.
#pragma once

#include "pc/presenter.h"
#include "pc/sound_device.h"

namespace platform {

extern const pc::Presenter WEB_PRESENTER;
extern const pc::SoundCard WEB_CARD;

}  // namespace platform
