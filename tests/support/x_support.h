// A real X display (Xvfb) for the window tests, and reading back what a
// window shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// --- X ---------------------------------------------------------------------

struct XServer {
    pid_t pid = -1;
    std::string display;  // ":N"
};

// Xvfb on a free display number, one screen of width x height.
XServer StartXvfb(int width, int height);
void StopXvfb(XServer& server);

// A window with this name (a top-level one, or inside a window manager's
// frame), or 0.
unsigned long FindWindow(const std::string& display, const std::string& name);

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// True once the window is mapped and can be read back.
bool WindowViewable(const std::string& display, unsigned long window);
// The window's pixels; empty while it is not viewable.
Picture CaptureWindow(const std::string& display, unsigned long window);
// An EWMH window manager has announced itself on the display.
bool WindowManagerRunning(const std::string& display);
void WindowSize(const std::string& display, unsigned long window, int& width, int& height);

// What a window manager's close button does: WM_DELETE_WINDOW.
void CloseWindow(const std::string& display, unsigned long window);

Picture ReadPng(const std::string& path);

}  // namespace testing_support
