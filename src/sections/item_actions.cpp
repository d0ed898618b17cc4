#include "sections/item_actions.h"

#include "display/console.h"
#include "display/palette.h"
#include "music/music_control.h"
#include "sections/menu_loop.h"
#include "session/session.h"
#include "viewers/article_reader.h"
#include "viewers/gallery_viewer.h"

namespace sections {
using namespace menus;
namespace {

constexpr uint8_t FADE_SPEED_STEP = 2;
constexpr uint8_t FADE_SPEED_MIN = 3;
constexpr uint8_t FADE_SPEED_MAX = 15;

void ReadArticle(const MenuDefinition& menu) {
    viewers::ShowArticle();
    WriteItem(menu, session::Session().subItem, MENU_ENTRY_HIGHLIGHT);
}

void ShowScreen(const MenuDefinition& menu, const MenuItem& item) {
    session::SessionState& session = session::Session();
    session.title = std::string(item.title);
    session.author = std::string(item.credit);
    session.galleryScreen = item.screen;
    viewers::ShowGalleryScreen();
    display::GlowDown(MENU_ENTRY_HIGHLIGHT, 0);
    WriteItem(menu, session.subItem, MENU_ENTRY_HIGHLIGHT);
    display::GlowUp(MENU_ENTRY_HIGHLIGHT, session.fadeSpeed);
}

void StepFadeSpeed() {
    session::SessionState& session = session::Session();
    session.fadeSpeed = static_cast<uint8_t>(session.fadeSpeed + FADE_SPEED_STEP);
    if (session.fadeSpeed > FADE_SPEED_MAX) session.fadeSpeed = FADE_SPEED_MIN;
    display::MoveCursor(MENU_COLUMN, MENU_FIRST_ROW + 1);
    display::SetForeground(MENU_ENTRY_HIGHLIGHT);
    display::WriteText("fade speed ");
    display::WriteNumber(session.fadeSpeed);
    display::WriteText(" ");
    display::EndLine();
}

}  // namespace

void RunItemAction(const MenuDefinition& menu, int k) {
    const MenuItem& item = menu.items[k - 1];
    session::SessionState& session = session::Session();
    switch (item.action) {
    case ItemAction::OPEN_MENU:
        OpenMenu(menu, k, *item.child);
        break;
    case ItemAction::READ_ARTICLE:
        ReadArticle(menu);
        break;
    case ItemAction::SHOW_SCREEN:
        ShowScreen(menu, item);
        break;
    case ItemAction::PAGE_BACK:
        session.loopState = session::LoopState::LOOP_PAGE_BACK;
        break;
    case ItemAction::STOP_MUSIC:
        music::StopMusic();
        break;
    case ItemAction::STEP_FADE_SPEED:
        StepFadeSpeed();
        break;
    case ItemAction::LEAVE_MAIN_MENU:
        session.loopState = session::LoopState::LOOP_LEAVE_MAIN;
        break;
    }
}

}  // namespace sections
