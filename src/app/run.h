// The program's way in: host options, presenter, then the magazine.
#pragma once

#include "app/platforms.h"

namespace app {

// Parses the host options, sets up the machine and the platform's
// presenter and runs the magazine, which ends the process through
// Terminate. Returns an exit status only when the run cannot start (bad
// options: 2) or for --help.
int Run(int argc, char** argv, Platforms platforms, void (*magazine)());

}  // namespace app
