// The menus: the main menu and the five sections' submenus.
#pragma once

#include <string_view>

#include "menus/menu_engine.h"

namespace menus {

constexpr std::string_view MAIN_MENU_TITLE = "   m a i n   m e n u      ";

extern const MenuDefinition MAIN_MENU;
extern const MenuDefinition INTRODUCTION_MENU;
extern const MenuDefinition ARTICLES_MENU;
extern const MenuDefinition REVIEWS_MENU;
extern const MenuDefinition TOP_TEN_PAGE_1;
extern const MenuDefinition TOP_TEN_PAGE_2;
extern const MenuDefinition CONFIGURE_MENU;

// The submenu shown while `section` has this value (1-6), or null.
const MenuDefinition* MenuOfSection(int section);

// DrawItemList of the current section's submenu, for the viewers that hand
// the screen back.
void DrawSectionList(int section);

// The title a section's submenu runs through the ticker.
std::string_view SectionTitle(int section);

}  // namespace menus
