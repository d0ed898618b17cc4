// Small updates (a blinking cursor, a typed character) sent as plain image
// requests on the window's X connection: the pixels travel in the request,
// so nothing waits for the server's reply, as SDL's update of its shared
// memory image must before the memory may be drawn on again.
#pragma once

#include <SDL.h>

namespace platform {

struct WindowState;

// After StartEventWait; without an X connection whose window takes the
// surface's pixels as they are, every update goes through SDL.
void StartQuickUpdates(WindowState& s);
void StopQuickUpdates(WindowState& s);

// Sends rect of the window's surface; false when SDL must.
bool QuickUpdate(const WindowState& s, const SDL_Rect& rect);

}  // namespace platform
