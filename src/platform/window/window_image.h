// The window's pixels and how they reach the server: small changes (a
// blinking cursor, a typed character) travel in a plain image request, so
// nothing waits for a reply; large ones are copied by the server from
// shared memory where it is on this machine.
#pragma once

namespace platform {

struct WindowState;

// The image for a window of width x height, black; false when no memory.
bool CreateImage(WindowState& s, int width, int height);

void DestroyImage(WindowState& s);

// Sends the image's pixels in [x, x + width) x [y, y + height).
void SendImageRect(WindowState& s, int x, int y, int width, int height);

}  // namespace platform
