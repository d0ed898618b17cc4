/*
 * Packs a picture into a byte stream in which values below 32 are codes and the others are
 * characters. EncodeCrunched checks the picture, writes its opening colours and hands each row to
 * EncodeRow, which replaces runs of equal cells with shorter codes. The current attribute is
 * passed from row to row, so colour codes appear only where a colour changes. PadCrunched works on
 * the finished bytes and relies on the opening pair.
 */
#include "pictures/encoder.h"

namespace pictures {
namespace {

constexpr int CANVAS_LINES = 101;
constexpr uint8_t NEW_LINE = 24;
constexpr uint8_t BLANK_RUN = 25;
constexpr uint8_t CHAR_RUN = 26;
constexpr uint8_t BACKGROUND_BASE = 16;
// A run is stored as its length less one, so 256 is the most a byte can hold.
constexpr int MAX_RUN = 256;

bool IsRunCharacter(uint8_t ch) {
    return ch == 196 || ch == 219 || ch == 220 || ch == 223;
}

// Writes only the halves that differ: from 0x0F to 0x1E it writes 14 for the foreground and 17 for
// the background. There is no code for blink, so EncodeRow must refuse such cells first.
void SetAttribute(std::string& out, uint8_t& current, uint8_t wanted) {
    if ((current & 0x0F) != (wanted & 0x0F)) out += static_cast<char>(wanted & 0x0F);
    if ((current & 0x70) != (wanted & 0x70)) out += static_cast<char>(BACKGROUND_BASE + ((wanted >> 4) & 7));
    current = wanted;
}

bool EncodeRow(const std::vector<Cell>& row, std::size_t rowIndex, std::string& out, uint8_t& current,
               std::string& error) {
    std::size_t c = 0;
    while (c < row.size()) {
        const Cell cell = row[c];
        if (cell.attr & 0x80) {
            error = "row " + std::to_string(rowIndex + 1) + " column " + std::to_string(c + 1) +
                    ": blinking cells cannot be crunched";
            return false;
        }
        // Written as characters, these values would be read as codes.
        if (cell.ch < 32) {
            error = "row " + std::to_string(rowIndex + 1) + " column " + std::to_string(c + 1) +
                    ": control characters 0-31 cannot be crunched";
            return false;
        }
        std::size_t run = 1;
        // The attribute must match too, as one setting covers the whole run.
        while (c + run < row.size() && run < MAX_RUN && row[c + run].ch == cell.ch &&
               row[c + run].attr == cell.attr)
            ++run;
        SetAttribute(out, current, cell.attr);
        // A blank run costs two bytes, so it pays from three cells on: 80 blanks become 25, 79.
        // The general run costs three bytes and pays from four.
        if (cell.ch == 32 && run >= 3) {
            out += static_cast<char>(BLANK_RUN);
            out += static_cast<char>(run - 1);
        } else if (IsRunCharacter(cell.ch) && run >= 4) {
            out += static_cast<char>(CHAR_RUN);
            out += static_cast<char>(run - 1);
            out += static_cast<char>(cell.ch);
        } else {
            // Writes a single cell and steps on by one; the rest of a short run is looked at again
            // in the next round.
            run = 1;
            out += static_cast<char>(cell.ch);
        }
        c += run;
    }
    return true;
}

}  // namespace

bool EncodeCrunched(const Picture& picture, std::string& bytes, std::string& error) {
    if (picture.fg != 15 && picture.fg != 8) {
        error = "the default foreground (fg) must be f or 8";
        return false;
    }
    if (picture.bg != 0) {
        error = "the default background (bg) must be 0";
        return false;
    }
    if (picture.lines.size() > 25) {
        error = "a crunched screen has at most 25 rows";
        return false;
    }
    bytes.clear();
    bytes += static_cast<char>(picture.fg);
    bytes += static_cast<char>(BACKGROUND_BASE);
    // Matches the opening pair just written: the picture's foreground on black. If the two
    // differed, SetAttribute would leave out codes that are needed.
    uint8_t current = picture.fg;
    for (int line = 0; line < CANVAS_LINES; ++line) {
        if (line > 0) bytes += static_cast<char>(NEW_LINE);
        // Lines below the picture add only their new-line code.
        if (static_cast<std::size_t>(line) < picture.lines.size() &&
            !EncodeRow(picture.lines[line], static_cast<std::size_t>(line), bytes, current, error))
            return false;
    }
    return true;
}

bool PadCrunched(std::string& bytes, std::size_t length) {
    // Must come first, because the unsigned subtraction below would wrap for longer data.
    if (bytes.size() > length) return false;
    // Repeated background codes right after the opening pair: the attribute
    // is already black background, so they change nothing.
    bytes.insert(2, length - bytes.size(), static_cast<char>(BACKGROUND_BASE));
    return true;
}

}  // namespace pictures
