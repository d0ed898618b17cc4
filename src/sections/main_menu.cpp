#include "sections/main_menu.h"

#include "menus/menu_engine.h"
#include "menus/menu_tables.h"
#include "sections/item_actions.h"
#include "session/session.h"

namespace sections {
using namespace menus;

void RunMainMenu() {
    session::SessionState& session = session::Session();
    const MenuDefinition& menu = MAIN_MENU;
    do {
        ReadMenuKey();
        if (session.lastKey == KEY_UP)
            MoveHighlight(menu, session.mainItem,
                          session.mainItem <= 1 ? menu.itemCount : session.mainItem - 1);
        if (session.lastKey == KEY_DOWN)
            MoveHighlight(menu, session.mainItem,
                          session.mainItem >= menu.itemCount ? 1 : session.mainItem + 1);
        if (session.lastKey == KEY_ENTER) RunItemAction(menu, session.mainItem);
        if (session.lastKey == KEY_ESC) session.loopState = LOOP_LEAVE_MAIN;
    } while (session.loopState != LOOP_LEAVE_MAIN);
}

}  // namespace sections
