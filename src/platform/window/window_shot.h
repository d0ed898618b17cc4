// The screenshot key: the adapter's frame in the CRT's 4:3 shape at twice
// its width, as a PNG in the current directory under a name not yet taken.
#pragma once

#include <string>

namespace pc {
struct TextDevice;
}  // namespace pc

namespace platform {

// The first free name glimmox-001.png, glimmox-002.png, ... in directory.
std::string FreeScreenshotName(const std::string& directory);

// Saves the frame as shown (cursor and blink in these phases); returns the
// file's name, or empty on failure.
std::string SaveScreenshot(const pc::TextDevice& device, bool cursorOn, bool blinkOn);

}  // namespace platform
