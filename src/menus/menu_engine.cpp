/*
 * Draws the menu lists and moves their selection by palette: text is written once in entry 1 or 2,
 * and glowing those entries makes it appear or vanish. The selection lives in the session, in
 * mainItem for the main menu and in subItem for a submenu. EnterMenu draws over the list before it
 * without dimming it, so that is left to the caller, while ReturnToParent dims its own list first.
 */
#include "menus/menu_engine.h"

#include "display/console.h"
#include "display/key_codes.h"
#include "display/palette.h"
#include "menus/menu_tables.h"
#include "session/session.h"

namespace menus {
namespace {

using display::KEY_DOWN;
using display::KEY_ENTER;
using display::KEY_ESC;
using display::KEY_UP;

constexpr std::string_view EMPTY_ROW = "             ";  // 13 blanks

// Shows a list and lets item `selected` glow up.
void ShowList(const MenuDefinition& menu, int selected) {
    // The whole list comes up in the normal colour first; only then is the selected item rewritten
    // in the highlight entry and glowed up on its own.
    DrawItemList(menu);
    display::GlowUp(MENU_ENTRY_NORMAL, MENU_GLOW_SPEED);
    WriteItem(menu, selected, MENU_ENTRY_HIGHLIGHT);
    display::GlowUp(MENU_ENTRY_HIGHLIGHT, MENU_GLOW_SPEED);
}

}  // namespace

void DimList(const MenuDefinition& menu, int selected) {
    display::GlowDown(MENU_ENTRY_HIGHLIGHT, MENU_GLOW_SPEED);
    WriteItem(menu, selected, MENU_ENTRY_NORMAL);
    display::GlowDown(MENU_ENTRY_NORMAL, MENU_GLOW_SPEED);
}

std::string ListText(const MenuItem& item) {
    // The fade speed is a number that changes at run time, so this text is built on each call
    // instead of taken from the table.
    if (item.action == ItemAction::STEP_FADE_SPEED) return ShortText(item) + " ";
    return std::string(item.listText);
}

std::string ShortText(const MenuItem& item) {
    if (item.action == ItemAction::STEP_FADE_SPEED)
        return std::string(item.shortText) + std::to_string(session::Session().fadeSpeed);
    return std::string(item.shortText);
}

bool IsMainMenu(const MenuDefinition& menu) {
    // Compared by address, so a copy of MAIN_MENU would count as a submenu.
    return &menu == &MAIN_MENU;
}

uint8_t& SelectedItem(const MenuDefinition& menu) {
    session::SessionState& session = session::Session();
    return IsMainMenu(menu) ? session.mainItem : session.subItem;
}

uint8_t ReadMenuKey() {
    uint8_t key = 0;
    do {
        key = display::GetKey();
    } while (key != KEY_UP && key != KEY_DOWN && key != KEY_ENTER && key != KEY_ESC);
    // Other keys are dropped in the loop and never reach lastKey.
    session::Session().lastKey = key;
    return key;
}

void DrawItemList(const MenuDefinition& menu) {
    display::SetForeground(MENU_ENTRY_NORMAL);
    for (int k = 1; k <= MENU_MAX_ITEMS; ++k) {
        display::MoveCursor(MENU_COLUMN, static_cast<uint8_t>(MENU_FIRST_ROW + k - 1));
        // Rows past itemCount are blanked, so a list of four items wipes rows 19 and 20 of a list
        // of six.
        display::WriteText(k <= menu.itemCount ? ListText(menu.items[k - 1]) : std::string(EMPTY_ROW));
        display::EndLine();
    }
}

void WriteItem(const MenuDefinition& menu, int k, uint8_t colour) {
    display::SetForeground(colour);
    display::MoveCursor(MENU_COLUMN, static_cast<uint8_t>(MENU_FIRST_ROW + k - 1));
    display::WriteText(ShortText(menu.items[k - 1]));
    display::EndLine();
}

void MoveHighlight(const MenuDefinition& menu, int from, int to) {
    session::SessionState& session = session::Session();
    // Both rows are rewritten while the highlight entry is down, so the new item glows up instead
    // of jumping to full brightness. Should from equal to, the second write wins and the item
    // stays highlighted.
    display::GlowDown(MENU_ENTRY_HIGHLIGHT, session.fadeSpeed);
    WriteItem(menu, from, MENU_ENTRY_NORMAL);
    WriteItem(menu, to, MENU_ENTRY_HIGHLIGHT);
    display::GlowUp(MENU_ENTRY_HIGHLIGHT, session.fadeSpeed);
    SelectedItem(menu) = static_cast<uint8_t>(to);
}

void EnterMenu(const MenuDefinition& child) {
    session::SessionState& session = session::Session();
    ShowList(child, 1);
    if (!child.tickerTitle.empty()) {
        session.tickerText = std::string(child.tickerTitle);
        SectionTicker();
    }
    session.section = child.sectionNumber;
    // Matches the item ShowList has just highlighted. mainItem is left alone, as ReturnToParent
    // needs it.
    session.subItem = 1;
    session.loopState = session::LoopState::LOOP_RUNNING;
}

void ReturnToParent(const MenuDefinition& menu) {
    session::SessionState& session = session::Session();
    session.loopState = session::LoopState::LOOP_LEAVE_SUBMENU;
    session.lastKey = 0;
    DimList(menu, session.subItem);
    // With parentItem 0 the opener is still in mainItem, because moves inside a submenu change
    // only subItem.
    const int selected = menu.parentItem != 0 ? menu.parentItem : session.mainItem;
    ShowList(*menu.parentMenu, selected);
    if (!IsMainMenu(*menu.parentMenu)) session.subItem = static_cast<uint8_t>(selected);
}

void SectionTicker() {
    const std::string& text = session::Session().tickerText;
    display::SetForeground(TICKER_COLOUR);
    const int n = static_cast<int>(text.size());
    // Pass i shows the first i characters ending at column 80, so the text slides in from the
    // right. With "abc", pass 2 puts a at 79 and b at 80; pass 3 puts a at 78, b at 79 and c at
    // 80. Each pass covers all columns of the one before, so nothing needs erasing.
    for (int i = 1; i <= n; ++i) {
        display::WaitMilliseconds(TICKER_STEP_MS);
        for (int j = i; j >= 1; --j) {
            display::MoveCursor(static_cast<uint8_t>(81 - j), TICKER_ROW);
            display::WriteChar(static_cast<uint8_t>(text[i - j]));
        }
    }
}

}  // namespace menus
