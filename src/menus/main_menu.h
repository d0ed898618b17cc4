// The main menu: the program's main loop.
#pragma once

namespace menus {

void RunMainMenu();

}  // namespace menus
