// The main menu: the program's main loop.
#pragma once

namespace sections {

void RunMainMenu();

}  // namespace sections
