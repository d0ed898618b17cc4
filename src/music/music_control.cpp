// Stand-in until the sound kit lands: no question yet, only the palette
// preparation the question ends with.
#include "music/music_control.h"

#include "display/console.h"
#include "display/palette.h"
#include "shell/session.h"

namespace music {

void AskForMusic() {
    using namespace display;
    shell::SessionState& session = shell::Session();
    session.mainItem = 1;
    session.fadeSpeed = 3;
    SavePalette();
    FadeOut(5);
    ClearScreen();
    FadeIn(0);
    SetDacEntry(MENU_ENTRY_NORMAL, 42, 42, 42);
    SetDacEntry(MENU_ENTRY_HIGHLIGHT, 63, 63, 63);
    SavePalette();
    FadeOut(0);
}

void StopMusic() {
    shell::Session().musicPlaying = false;
}

void ReleaseSound() {
    StopMusic();
}

}  // namespace music
