// The window presenter's state, shared by its drawing (window_presenter)
// and its input and host keys (window_input).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/keys.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_layout.h"
#include "platform/window/window_overlay.h"
#include "platform/window/window_scaler.h"

namespace pc {
struct Machine;
}  // namespace pc

namespace platform {

struct Typematic {
    bool held = false;
    pc::KeyEvent key;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    int64_t nextNs = 0;
};

struct WindowState {
    bool videoUp = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the window's pixels
    SDL_Surface* canvas = nullptr;   // 0x00RRGGBB pixels when the window's are of another format
    void* xDisplay = nullptr;        // the X connection (Display*) events are waited for on
    int xFd = -1;
    unsigned long xWindow = 0;  // the window on that connection
    bool surfaceStale = true;
    bool exposed = false;
    PictureRect picture;
    Scaler scaler;
    std::vector<uint32_t> frame;
    ShownFrame shown;
    uint64_t presentedVersion = 0;
    int64_t originNs = 0;
    int64_t lastPresentNs = 0;
    int64_t refreshNs = 1'000'000'000LL / 60;
    double nsPerPixel = 3.0;
    bool closing = false;
    bool ignoreText = false;
    SDL_Scancode textScancode = SDL_SCANCODE_UNKNOWN;
    Typematic typematic;
    Overlay overlay;
    std::string titleNote;  // the last screenshot's name
};

WindowState& TheWindow();

// Takes every waiting event: keys into the queue, host keys carried out.
void DrainEvents(pc::Machine& m, WindowState& s);

// A held key repeats with the BIOS's timing.
void RunTypematic(pc::Machine& m, Typematic& t, int64_t now);

// The picture under an overlay that goes is drawn again at the next frame.
void CloseOverlay(WindowState& s);

// The title names the help key, the last screenshot and music turned off.
void UpdateTitle(WindowState& s);

}  // namespace platform
