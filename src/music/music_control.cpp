// The start-up music question with its animation, and the stopping of the
// music at "turn music off" and at the end of the program.
#include "music/music_control.h"

#include "assets/screens.h"
#include "display/console.h"
#include "display/crunched.h"
#include "display/palette.h"
#include "menus/menu_engine.h"
#include "music/sound_kit.h"
#include "pc/host.h"
#include "session/session.h"

namespace music {
namespace {

constexpr uint8_t QUESTION_COLUMN = 22;
constexpr uint8_t QUESTION_ROW = 6;
constexpr uint8_t REPLY_COLUMN = 23;  // over the word inside the quotes
constexpr uint8_t TEXT_COLOUR = 7;
constexpr uint8_t BRACKET_COLOUR = 8;
constexpr int ANIMATION_CYCLES = 12;
constexpr int CYCLE_OF_FRAME_A = 3;
constexpr int CYCLE_OF_FRAME_B = 7;
const char* const MUSIC_MODULE_FILE = "GLIMMOX1.S3M";

void DrawQuestion() {
    using namespace display;
    SetForeground(TEXT_COLOUR);
    MoveCursor(QUESTION_COLUMN, QUESTION_ROW);
    WriteText("\"tunez?\" ");
    const struct {
        char ch;
        uint8_t colour;
    } answerLine[] = {{'(', BRACKET_COLOUR},
                      {'y', TEXT_COLOUR},
                      {'/', BRACKET_COLOUR},
                      {'n', TEXT_COLOUR},
                      {')', BRACKET_COLOUR}};
    for (const auto& part : answerLine) {
        SetForeground(part.colour);
        WriteChar(static_cast<uint8_t>(part.ch));
    }
    WriteChar(' ');  // keeps the bracket colour
    MoveCursor(QUESTION_COLUMN, QUESTION_ROW + 1);
    SetForeground(TEXT_COLOUR);
    WriteChar('/');
    EndLine();
}

// Only a-z are upper-cased: a scan code is tested like a character.
uint8_t UpperCase(uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

uint8_t ReadAnswer() {
    session::SessionState& session = session::Session();
    for (;;) {
        session.lastKey = display::GetKey();
        const uint8_t answer = UpperCase(session.lastKey);
        if (answer == 'Y' || answer == 'N') return answer;
    }
}

void ShowFrame(const display::CrunchedScreen& frame, uint16_t waitMs) {
    display::DrawCrunched(frame);
    display::WaitMilliseconds(waitMs);
}

void PlayWithAnimation() {
    using namespace assets;
    session::SessionState& session = session::Session();
    ResetSoundSettings();
    ReadEnvironmentOptions();
    ReadCommandLineOptions(2, pc::ParameterCount() - 1);
    StartSoundKit();
    session.soundInitialised = true;
    display::WaitMilliseconds(100);
    ShowFrame(PromptFrameA, 500);
    ShowFrame(MusicPromptScreen, 800);
    ShowFrame(PromptFrameB, 200);
    ShowFrame(MusicPromptScreen, 500);
    ShowFrame(PromptFrameC, 100);
    session.moduleHandle = LoadAndPlayModule(MUSIC_MODULE_FILE, 0);
    session.musicPlaying = true;
    for (int cycle = 1; cycle <= ANIMATION_CYCLES; ++cycle) {
        ShowFrame(PromptFrameD, 100);
        if (cycle == CYCLE_OF_FRAME_A) display::DrawCrunched(PromptFrameA);
        if (cycle == CYCLE_OF_FRAME_B) display::DrawCrunched(PromptFrameB);
        ShowFrame(PromptFrameC, 100);
    }
}

void SayNo() {
    pc::DeclineMusic();
    display::MoveCursor(REPLY_COLUMN, QUESTION_ROW);
    display::SetForeground(TEXT_COLOUR);
    display::WriteText("hrmph.");
    display::EndLine();
}

// The menu greys become part of the saved palette; the screen ends black.
void PrepareMenuPalette() {
    using namespace display;
    FadeOut(5);
    ClearScreen();
    FadeIn(0);
    SetDacEntry(menus::MENU_ENTRY_NORMAL, 42, 42, 42);
    SetDacEntry(menus::MENU_ENTRY_HIGHLIGHT, 63, 63, 63);
    SavePalette();
    FadeOut(0);
}

}  // namespace

void AskForMusic() {
    session::SessionState& session = session::Session();
    session.mainItem = 1;
    session.fadeSpeed = 3;
    display::SavePalette();
    display::FadeOut(5);
    display::ClearScreen();
    display::DrawCrunched(assets::MusicPromptScreen);
    DrawQuestion();
    display::FadeIn(1);
    if (ReadAnswer() == 'Y')
        PlayWithAnimation();
    else
        SayNo();
    PrepareMenuPalette();
}

void StopMusic() {
    session::SessionState& session = session::Session();
    if (!session.musicPlaying) return;
    StopAndFreeModule(session.moduleHandle);
    session.musicPlaying = false;
}

void ReleaseSound() {
    StopMusic();
    if (session::Session().soundInitialised) ShutDownSoundKit();
}

}  // namespace music
