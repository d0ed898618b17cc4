// The window presenter's state, shared by its drawing (window_presenter),
// its X connection (window_display), its pixels (window_image) and its
// input and host keys (window_input).
#pragma once

// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
// clang-format on

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/host_policy.h"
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
    unsigned keycode = 0;  // the X key that repeats
    int64_t nextNs = 0;
};

// The names the window speaks to the window manager and other clients in.
struct Atoms {
    Atom protocols = 0, deleteWindow = 0, name = 0, utf8 = 0, state = 0, fullscreen = 0, pid = 0,
         clipboard = 0, targets = 0, workArea = 0;
};

// The window's pixels, 0x00RRGGBB, in shared memory where the server has
// it (large updates are then copied by the server itself) or in our own.
struct WindowImage {
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool shared = false;
    std::vector<uint32_t> own;
    int width = 0, height = 0;
    uint32_t* pixels = nullptr;
};

// The blink as the server runs it (window_blink).
struct ServerBlink {
    bool tried = false, usable = false, armed = false;
    Display* blinker = nullptr;      // the connection whose requests wait for the server's clock
    XID serverTime = 0, cancel = 0;  // SYNC counters: the server's milliseconds, and our cancel
    int64_t generation = 0;
    int64_t clockOffsetNs = 0;  // steady clock minus the server's
    ::Window cell = 0;
    Pixmap phases[2] = {};                     // the cell after even and after odd turns
    int64_t halfPeriodNs = 0, nextTurnNs = 0;  // the first turn not queued yet
    int turnsQueued = 0;
};

struct WindowState {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    GC gc = nullptr;
    Atoms atoms;
    bool haveShm = false;
    int width = 0, height = 0;  // the window's size as the server last told it
    bool fullscreen = false;
    bool mapped = false;       // the server has shown the window once
    int64_t remapNs = 0;       // when to ask again if it has not
    bool surfaceStale = true;  // the size changed: everything is laid out and drawn anew
    WindowImage image;
    ServerBlink blink;
    int64_t lastChangeNs = 0;  // the last present that showed more than a cursor blink
    PictureRect picture;
    Scaler scaler;
    std::vector<uint8_t> numbers;  // the adapter's frame as text colour numbers
    ShownFrame shown;
    uint64_t presentedVersion = 0;
    int64_t originNs = 0;
    int64_t lastPresentNs = 0;
    int64_t heldUntilNs = 0;  // a frame too large for the wait it fell in waits for its end
    int framesHeld = 0;       // in a row
    int64_t refreshNs = 1'000'000'000LL / 60;
    double nsPerPixel = 1.0;  // a full frame from colour numbers, sent: learnt as frames go
    bool closing = false;
    Typematic typematic;
    std::bitset<256> keysDown;    // by X key code: a press of one of these is the system's repeat
    pc::HostOverlay hostOverlay;  // the help and the notice as the host's policy has them
    Overlay overlay;              // and as the window draws them
    std::string titleNote;        // the last screenshot's name
    std::string clipboardText;
};

// Takes every waiting event: keys into the queue, host keys carried out.
void DrainEvents(pc::Machine& m, WindowState& s);

// A held key repeats with the BIOS's timing.
void RunTypematic(pc::Machine& m, Typematic& t, int64_t now);

// The picture under an overlay that goes is drawn again at the next frame.
void CloseOverlay(WindowState& s);

// The title names the help key, the last screenshot and music turned off.
void UpdateTitle(WindowState& s);

}  // namespace platform
