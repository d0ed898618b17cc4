// The one orderly end of the magazine.
#pragma once

namespace ending {

// Releases the sound kit and ScreenBuffer, ends the process with code 0.
[[noreturn]] void ExitProgram();

}  // namespace ending
