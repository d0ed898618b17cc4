// The tune once through as Ogg Vorbis: its first pass, up to where
// it would start again, mixed by libxmp at the sound device's settings,
// faded out over its last seconds, tagged. Not a loop: the fade ends it.
#pragma once

#include <string>

#include "pc/host_options.h"

namespace exports {

struct TuneTags {
    std::string title;     // "glimmox 1"
    std::string composer;  // "kwazi/gmx"
};

// The module's name split at " - " into title and composer.
TuneTags TagsOfModule(const std::string& module);

// The .ogg file's bytes; false with a reason when the module does not play.
bool TuneOgg(const std::string& module, const pc::HostOptions& listening, std::string& ogg,
             std::string& error);

}  // namespace exports
