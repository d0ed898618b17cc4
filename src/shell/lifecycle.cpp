#include "shell/lifecycle.h"

#include <algorithm>
#include <string>

#include "assets/screens.h"
#include "display/console.h"
#include "display/crunched.h"
#include "display/palette.h"
#include "display/vga_setup.h"
#include "ending/exit_program.h"
#include "menus/menu_engine.h"
#include "music/music_control.h"
#include "pc/host.h"
#include "sections/menu_loop.h"
#include "session/session.h"
#include "shell/credits.h"

namespace shell {
namespace {

constexpr int INTRO_HOLD_MS = 400;

}  // namespace

bool SkipsCredits() {
    const std::string first = pc::Parameter(1);
    return first == "/NS" || first == "/ns" || first == "/Ns";
}

void ShowIntro() {
    using namespace display;
    ClearScreen();
    DrawCrunched(assets::IntroScreen);
    FadeIn(1);
    WaitMilliseconds(INTRO_HOLD_MS);
    FadeOut(10);
    ClearScreen();
    DrawCrunched(assets::MenuScreen);
    MoveCursor(60, 15);
    SetForeground(menus::MENU_ENTRY_HIGHLIGHT);
    WriteText("introduction");
    EndLine();
    FadeIn(10);
}

void ShowExitScreen() {
    using namespace display;
    FadeOut(1);
    ClearScreen();
    FadeIn(0);
    ResetTextMode();
    SavePalette();
    FadeOut(0);
    ClearScreen();
    DrawCrunched(assets::ExitScreen);
    FadeIn(5);
}

void RunCreditsTicker(std::string_view text) {
    using namespace display;
    const std::size_t length = text.size();
    for (std::size_t i = 1; i <= 80; ++i) {
        MoveCursor(static_cast<uint8_t>(81 - i), CREDITS_ROW);
        WriteText(text.substr(0, i));
        EndLine();
        WaitMilliseconds(CREDITS_STEP_MS);
    }
    for (std::size_t i = 2; i <= length; ++i) {
        MoveCursor(1, CREDITS_ROW);
        WriteText(text.substr(i - 1, 80));
        EndLine();
        WaitMilliseconds(CREDITS_STEP_MS);
    }
}

void RunMagazine() {
    session::SessionState& session = session::Session();
    display::InitConsole();
    music::AskForMusic();
    display::LoadGaugeGlyphs();
    display::SetEightDotCells();
    ShowIntro();
    session.screenBuffer = std::make_unique<uint8_t[]>(session::SCREEN_BUFFER_BYTES);
    sections::RunMainMenu();
    ShowExitScreen();
    const std::string credits = BuildCreditsText();
    display::SetForeground(7);
    if (!SkipsCredits()) RunCreditsTicker(credits);
    display::MoveCursor(1, 20);
    ending::ExitProgram();
}

}  // namespace shell
