// What Enter does on a menu item.
#pragma once

#include "menus/menu_engine.h"

namespace menus {

// Runs item k's action from inside menu's loop.
void RunItemAction(const MenuDefinition& menu, int k);

}  // namespace menus
