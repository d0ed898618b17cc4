#include "sections/submenu.h"

#include <string>

#include "display/console.h"
#include "menus/menu_tables.h"
#include "sections/item_actions.h"
#include "session/session.h"

namespace sections {
using namespace menus;
namespace {

int WrapUp(int item, int count) {
    return item <= 1 ? count : item - 1;
}

int WrapDown(int item, int count) {
    return item >= count ? 1 : item + 1;
}

bool IsPageBackMenu(const MenuDefinition& menu) {
    return menu.parentMenu != nullptr && menu.parentMenu != &MAIN_MENU;
}

}  // namespace

void OpenMenu(const MenuDefinition& parent, int parentItem, const MenuDefinition& child) {
    DimList(parent, parentItem);
    EnterMenu(child);
    RunSubmenu(child);
}

void RunSubmenu(const MenuDefinition& menu) {
    session::SessionState& session = session::Session();
    const bool pageBack = IsPageBackMenu(menu);
    do {
        ReadMenuKey();
        if (session.lastKey == KEY_UP)
            MoveHighlight(menu, session.subItem, WrapUp(session.subItem, menu.itemCount));
        if (session.lastKey == KEY_DOWN)
            MoveHighlight(menu, session.subItem, WrapDown(session.subItem, menu.itemCount));
        if (session.lastKey == KEY_ENTER) RunItemAction(menu, session.subItem);
        if (pageBack) {
            if (session.lastKey == KEY_ESC || session.loopState == LOOP_PAGE_BACK) ReturnToParent(menu);
        } else if (session.lastKey == KEY_ESC) {
            ReturnToParent(menu);
        }
    } while (session.loopState != LOOP_LEAVE_SUBMENU);
    if (pageBack) {
        session.section = menu.parentMenu->sectionNumber;
    } else {
        session.tickerText = std::string(MAIN_MENU_TITLE);
        SectionTicker();
    }
    session.loopState = LOOP_RUNNING;
}

}  // namespace sections
