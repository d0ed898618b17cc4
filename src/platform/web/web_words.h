// The screen in words, for a screen reader: a label that says which screen
// is shown (the canvas's name) and a short announcement of what changed
// (the page's live region). Everything comes from the adapter's cells: the
// menus' highlight colour marks the selected entry, the viewers' status box
// names the article or picture, and the rest is the text on the screen with
// the block and line-drawing characters left out.
#pragma once

#include <string>
#include <vector>

#include "pc/device.h"

namespace platform {

struct ScreenWords {
    std::string label;  // what the screen is
    std::string said;   // what to announce now; empty for nothing new
};

// What was last put into words, so the next announcement says only what
// changed.
struct WordsMemory {
    std::string label;
    std::string selected;
    std::string heading;             // the status box's title and author, or the menu's name
    std::vector<std::string> lines;  // the screen's lines of words
};

// One row's words: code page 437 as Unicode, block, line and shape
// characters as blanks, letters spaced out for a heading ("m a i n") closed
// up, stray symbols at either end dropped; empty when no word is left.
std::string RowWords(const pc::TextDevice& device, int row);

// The screen now, against what memory last said; memory is updated.
ScreenWords DescribeScreen(const pc::TextDevice& device, WordsMemory& memory);

}  // namespace platform
