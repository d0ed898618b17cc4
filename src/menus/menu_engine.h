// The menu engine: one list area (column 60, rows 15-20), the selection
// shown by glowing palette entries 1 and 2, the key protocol and the title
// ticker at row 12, shared by the main menu and every submenu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace menus {

// Text colours of the items and the selected item, and the palette entries
// that show them: the only cells of the menu screen in those colours.
constexpr uint8_t MENU_ENTRY_NORMAL = 1;
constexpr uint8_t MENU_ENTRY_HIGHLIGHT = 2;
constexpr uint8_t MENU_COLUMN = 60;
constexpr uint8_t MENU_FIRST_ROW = 15;
constexpr int MENU_MAX_ITEMS = 6;
constexpr uint16_t MENU_GLOW_SPEED = 7;
constexpr uint8_t TICKER_ROW = 12;
constexpr uint8_t TICKER_COLOUR = 11;
constexpr uint16_t TICKER_STEP_MS = 2;

enum class ItemAction {
    OPEN_MENU,
    READ_ARTICLE,
    SHOW_SCREEN,
    PAGE_BACK,
    STOP_MUSIC,
    STEP_FADE_SPEED,
    LEAVE_MAIN_MENU
};

struct MenuDefinition;

struct MenuItem {
    std::string_view listText;   // as the whole list shows it, blank-filled
    std::string_view shortText;  // the same words alone, for single redraws
    ItemAction action = ItemAction::READ_ARTICLE;
    const MenuDefinition* child = nullptr;  // OPEN_MENU
    uint8_t screen = 0;                     // SHOW_SCREEN: gallery screen,
    std::string_view title;                 //   its caption title
    std::string_view credit;                //   and the artist credit
};

struct MenuDefinition {
    std::array<MenuItem, MENU_MAX_ITEMS> items{};
    int itemCount = 0;
    uint8_t sectionNumber = 0;     // 0: the main menu
    std::string_view tickerTitle;  // empty: no title animation
    const MenuDefinition* parentMenu = nullptr;
    uint8_t parentItem = 0;  // 0: the item that opened it
};

// The main menu's selection is mainItem, and Esc there leaves the program.
bool IsMainMenu(const MenuDefinition& menu);

// The texts of an item as they stand now (the fade speed item changes).
std::string ListText(const MenuItem& item);
std::string ShortText(const MenuItem& item);

// The session field that holds menu's selection: mainItem or subItem.
uint8_t& SelectedItem(const MenuDefinition& menu);

// Reads keys until Up, Down, Enter or Esc; stores it in lastKey.
uint8_t ReadMenuKey();
void DrawItemList(const MenuDefinition& menu);
void WriteItem(const MenuDefinition& menu, int k, uint8_t colour);
void MoveHighlight(const MenuDefinition& menu, int from, int to);
// Dims the selection into the list, then the whole list.
void DimList(const MenuDefinition& menu, int selected);
void EnterMenu(const MenuDefinition& child);
void ReturnToParent(const MenuDefinition& menu);
void SectionTicker();

}  // namespace menus
