// The menu loop the main menu and every submenu run, and opening a submenu
// from its parent's item.
#pragma once

#include "menus/menu_engine.h"

namespace sections {

// The main menu: the program's main loop; returns when it is left.
void RunMainMenu();
// Opens child from parent's selected item: dims the parent's list, enters
// the child and runs its loop until it is left.
void OpenMenu(const menus::MenuDefinition& parent, int parentItem, const menus::MenuDefinition& child);
// The loop of a submenu; returns when it is left, loopState back at running.
void RunSubmenu(const menus::MenuDefinition& menu);

}  // namespace sections
