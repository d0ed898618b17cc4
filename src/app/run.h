// The program's way in: host options, presenter, then the magazine.
#pragma once

namespace app {

// Parses the host options, sets up the machine and its presenter and runs
// the magazine, which ends the process through Terminate. Returns an exit
// status only when the run cannot start (bad options: 2) or for --help.
int Run(int argc, char** argv, void (*magazine)());

}  // namespace app
