// The adapter's last screen as lines of text, for the terminal the program
// was started from: what a DOS prompt would have kept on the screen.
#pragma once

#include <string>

#include "pc/term_colour.h"

namespace pc {

struct TextDevice;

// The number of rows a prompt would appear below: the last row with
// something on it, or the cursor's row when the cursor stands past column
// 1, else the row above the cursor (0 for an empty screen).
int RowsInUse(const TextDevice& device);

// Those rows, with colour escapes (colour true) or as plain UTF-8 text;
// trailing blanks are left out, each line ends with a line feed.
std::string PrintableScreen(const TextDevice& device, bool colour, const TermColours& colours);

// One row's characters (row counted from 0), code page 437 as UTF-8.
std::string RowText(const TextDevice& device, int row);

// The 25 rows of screen text, one line each.
std::string ScreenText(const TextDevice& device);

}  // namespace pc
