// The sound kit: sound-device detection and set-up, one module played in
// the background, stopping, shutting down.
#pragma once

namespace music {

// The kit's handle of a loaded module; 0 is none.
using ModuleHandle = int;

}  // namespace music
