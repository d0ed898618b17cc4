// The section submenus' loop, and opening one from its parent's item.
#pragma once

#include "menus/menu_engine.h"

namespace sections {

// Opens child from parent's selected item: dims the parent's list, enters
// the child and runs its loop until it is left.
void OpenMenu(const menus::MenuDefinition& parent, int parentItem, const menus::MenuDefinition& child);
// The loop of a submenu; returns when it is left, loopState back at 0.
void RunSubmenu(const menus::MenuDefinition& menu);
}  // namespace sections
