// The page's functions (web_library.js, web_audio.js) as the C++ side
// calls them. glimmox_web_wait, glimmox_web_await_file and glimmox_web_halt
// return to the browser and come back later (Asyncify).
#pragma once

#include <cstdint>

extern "C" {
int glimmox_web_available();
void glimmox_web_open();
int glimmox_web_next_event(char* code, int codeBytes, char* key, int keyBytes);
int glimmox_web_frame_free();
// Lines y0 to y1 (exclusive) changed since the last present.
void glimmox_web_present(const uint8_t* rgba, int width, int height, int y0, int y1, int blinkOn, int now);
// The cursor's cell at (x, y), width x height, shown then hidden, for the
// page to blink every halfPeriodMs from originMs; null stops the blinking.
void glimmox_web_cursor(const uint8_t* cells, int x, int y, int width, int height, double originMs,
                        double halfPeriodMs);
// The cursor's phase on the canvas.
int glimmox_web_cursor_on();
void glimmox_web_wait(double ms, int untilKey, int wantFrame);
// Returns once the page's data file of that name has arrived or failed to;
// at once for a name the page is not fetching.
void glimmox_web_await_file(const char* name);
void glimmox_web_halt();
void glimmox_web_action(int action, const char* text);
// The canvas's name and, when not empty, what the live region says.
void glimmox_web_words(const char* label, const char* said);
// Whether the page typed keys ahead from its address (a link) that the
// magazine is to go through on the virtual clock before the reader's turn.
int glimmox_web_catching_up();
int glimmox_web_audio_open(int rate, int channels, int eightBit, int frames);
void glimmox_web_audio_close();
}

namespace platform {

// What glimmox_web_action does.
enum WebAction {
    WEB_FULL_SCREEN = 1,
    WEB_SCREENSHOT,
    WEB_COPY_TEXT,
    WEB_SHOW_HELP,
    WEB_HIDE_HELP,
    WEB_ENDED,
    WEB_LINK,   // the keys typed so far, for the page's address
    WEB_NOTICE  // a short notice over the picture; empty: none
};

// glimmox_web_next_event's results below its key events.
constexpr int WEB_NO_EVENT = -1;
constexpr int WEB_WHEEL_UP = 1;
constexpr int WEB_WHEEL_DOWN = 2;
constexpr int WEB_KEY = 16;  // plus the modifier bits

}  // namespace platform
