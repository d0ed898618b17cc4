// The program-wide values through which menus, viewers and the music
// control hand selections and flags to each other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace session {

// Where the menu loops stand; the values are those the menus compare.
enum class LoopState : uint8_t {
    LOOP_RUNNING = 0,
    LOOP_LEAVE_MAIN = 2,     // the main menu ends, and the program with it
    LOOP_LEAVE_SUBMENU = 3,  // the open submenu ends at its loop test
    LOOP_PAGE_BACK = 4       // "less ..." chosen: turned into 3 in the same pass
};

// The sound kit's handle of a loaded module; 0 is none.
using ModuleHandle = int;

constexpr int SCREEN_BUFFER_ROWS = 310;
constexpr int SCREEN_BUFFER_BYTES = SCREEN_BUFFER_ROWS * 160;  // 49,600

struct SessionState {
    std::unique_ptr<uint8_t[]> screenBuffer;  // SCREEN_BUFFER_BYTES once allocated
    ModuleHandle moduleHandle{};
    uint8_t lastKey = 0;
    std::string title;
    std::string author;
    std::string tickerText;
    uint8_t section = 0;
    uint8_t mainItem = 0;
    LoopState loopState = LoopState::LOOP_RUNNING;
    uint8_t subItem = 0;
    uint8_t fadeSpeed = 0;
    bool soundInitialised = false;
    bool musicPlaying = false;
    uint8_t galleryScreen = 0;
};

SessionState& Session();

}  // namespace session
