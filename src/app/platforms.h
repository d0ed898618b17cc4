// The platforms the magazine can be shown on. The program's entry
// (main.cpp) lists them in one table; --display's names, --help's list and
// the default choice all come from it.
#pragma once

#include <span>
#include <string>

#include "pc/presenter.h"
#include "pc/sound_device.h"

namespace app {

struct Platform {
    const char* name;                // --display's value
    const char* needs;               // what it needs to start, as --help says it
    const pc::Presenter* presenter;  // none: headless (the keys come from --keys, the clock is virtual)
    const pc::SoundCard* soundCard;  // none: the music plays to nobody
};

using Platforms = std::span<const Platform>;

// The row of that --display name, or none.
const Platform* FindPlatform(Platforms platforms, const std::string& name);

// The platform to show the magazine on: the one named, or else the first
// with a presenter that can start here. None, with a message, when nothing
// can.
const Platform* ChoosePlatform(Platforms platforms, const std::string& name, std::string& error);

// The names as an option's error lists them: "a, b or c".
std::string PlatformNames(Platforms platforms);

// --display's lines of --help: each platform and what it needs.
std::string PlatformsHelp(Platforms platforms);

}  // namespace app
