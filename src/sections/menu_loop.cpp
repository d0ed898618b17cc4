#include "sections/menu_loop.h"

#include <string>

#include "display/key_codes.h"
#include "menus/menu_tables.h"
#include "sections/item_actions.h"
#include "session/session.h"

namespace sections {
using namespace menus;
using display::KEY_DOWN;
using display::KEY_ENTER;
using display::KEY_ESC;
using display::KEY_UP;
using enum session::LoopState;
namespace {

int WrapUp(int item, int count) {
    return item <= 1 ? count : item - 1;
}

int WrapDown(int item, int count) {
    return item >= count ? 1 : item + 1;
}

// Esc, and "less ..." on the page that has it: the main menu ends, a
// submenu goes back to its parent.
void LeaveMenu(const MenuDefinition& menu) {
    if (IsMainMenu(menu))
        session::Session().loopState = LOOP_LEAVE_MAIN;
    else
        ReturnToParent(menu);
}

// One pass per key: Up, Down, Enter and Esc are tested in this order, each
// against lastKey as it stands then, so a nested loop that ran from Enter
// and cleared lastKey keeps its Esc from also closing this one.
void RunMenuLoop(const MenuDefinition& menu) {
    session::SessionState& session = session::Session();
    const session::LoopState leaveOn = IsMainMenu(menu) ? LOOP_LEAVE_MAIN : LOOP_LEAVE_SUBMENU;
    uint8_t& selected = SelectedItem(menu);
    do {
        ReadMenuKey();
        if (session.lastKey == KEY_UP) MoveHighlight(menu, selected, WrapUp(selected, menu.itemCount));
        if (session.lastKey == KEY_DOWN) MoveHighlight(menu, selected, WrapDown(selected, menu.itemCount));
        if (session.lastKey == KEY_ENTER) RunItemAction(menu, selected);
        if (session.lastKey == KEY_ESC || session.loopState == LOOP_PAGE_BACK) LeaveMenu(menu);
    } while (session.loopState != leaveOn);
}

}  // namespace

void RunMainMenu() {
    RunMenuLoop(MAIN_MENU);
}

void OpenMenu(const MenuDefinition& parent, int parentItem, const MenuDefinition& child) {
    DimList(parent, parentItem);
    EnterMenu(child);
    RunSubmenu(child);
}

void RunSubmenu(const MenuDefinition& menu) {
    session::SessionState& session = session::Session();
    RunMenuLoop(menu);
    if (IsMainMenu(*menu.parentMenu)) {
        session.tickerText = std::string(MAIN_MENU_TITLE);
        SectionTicker();
    } else {
        session.section = menu.parentMenu->sectionNumber;
    }
    session.loopState = LOOP_RUNNING;
}

}  // namespace sections
