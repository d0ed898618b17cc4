// What Enter does on a menu item.
#pragma once

#include "menus/menu_engine.h"

namespace sections {

// Runs item k's action from inside menu's loop.
void RunItemAction(const menus::MenuDefinition& menu, int k);

}  // namespace sections
