// The window on the X display, spoken to through Xlib directly: one
// connection, one window of the display's true-colour visual, and the
// conventions window managers expect (title, close button, full screen,
// the process id, the smallest size).
#pragma once

#include <string>

namespace platform {

struct WindowState;

// Connects to $DISPLAY; false (with the reason) when there is none or it
// has no 24-bit true-colour visual. onLost runs if the connection breaks
// later (the server went away): it must forget the connection (nothing
// more may be sent on it) and not return.
bool ConnectDisplay(WindowState& s, std::string& error, void (*onLost)());

// How many requests the server has refused so far.
unsigned long DisplayErrors();

// The desktop's free area (without panels), or the whole screen.
void UsableArea(const WindowState& s, int& width, int& height);

// Creates and maps the window, black until it is drawn on.
bool CreateTheWindow(WindowState& s, int width, int height, bool fullscreen);

// The display's refresh period, from RandR where the server has it.
void FindRefresh(WindowState& s);

void SetTitle(const WindowState& s, const std::string& title);

// Asks the window manager for full screen (or back to the window).
void SetFullscreen(WindowState& s, bool on);

// Closes the window and the connection (nothing when the server went away).
void DisconnectDisplay(WindowState& s);

}  // namespace platform
