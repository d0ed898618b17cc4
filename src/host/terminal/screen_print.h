// The adapter's last screen as lines of text, for the terminal the program
// was started from: what a DOS prompt would have kept on the screen.
#pragma once

#include <string>

#include "host/terminal/term_colour.h"

namespace host {

struct TextDevice;

// The number of rows a prompt would appear below: the last row with
// something on it, or the cursor's row when the cursor stands past column
// 1, else the row above the cursor (0 for an empty screen).
int RowsInUse(const TextDevice& device);

// Those rows, with colour escapes (colour true) or as plain UTF-8 text;
// trailing blanks are left out, each line ends with a line feed.
std::string PrintableScreen(const TextDevice& device, bool colour, ColourDepth depth);

}  // namespace host
