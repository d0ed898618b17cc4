// Stand-in until the menu engine lands: waits for Esc.
#include "menus/main_menu.h"

#include "display/console.h"
#include "shell/session.h"

namespace menus {

void RunMainMenu() {
    shell::SessionState& session = shell::Session();
    while (display::GetKey() != 27) {
    }
    session.lastKey = 27;
    session.loopState = 2;
}

}  // namespace menus
