#include "export/ans_file.h"

#include "export/sauce.h"
#include "pc/vga_tables.h"

namespace exports {
namespace {

constexpr uint8_t ATTRIBUTE_AFTER_RESET = 0x07;
// The PC's colour order (blue first) in ANSI's (red first).
constexpr char ANSI_DIGIT[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

// The shortest SGR that turns attribute `from` into `to`: intensity and
// blink can only be switched off by a reset, which brings back 0x07.
void ChangeAttribute(std::string& out, uint8_t from, uint8_t to) {
    std::string codes;
    auto add = [&](const std::string& code) { codes += (codes.empty() ? "" : ";") + code; };
    if ((from & 0x08 && !(to & 0x08)) || (from & 0x80 && !(to & 0x80))) {
        add("0");
        from = ATTRIBUTE_AFTER_RESET;
    }
    if (to & 0x08 && !(from & 0x08)) add("1");
    if (to & 0x80 && !(from & 0x80)) add("5");
    if ((to & 0x07) != (from & 0x07)) add(std::string("3") + ANSI_DIGIT[to & 0x07]);
    if ((to & 0x70) != (from & 0x70)) add(std::string("4") + ANSI_DIGIT[(to >> 4) & 0x07]);
    out += "\x1b[" + codes + "m";
}

bool UsesBlink(const std::string& cells) {
    for (std::size_t i = 1; i < cells.size(); i += 2)
        if (static_cast<uint8_t>(cells[i]) & 0x80) return true;
    return false;
}

}  // namespace

// Rows are written 80 cells wide with no line end: the cursor wraps after
// column 80 by itself, and a CR LF there would leave an empty row.
std::string AnsiText(const std::string& cells) {
    std::string out = "\x1b[0m";
    uint8_t current = ATTRIBUTE_AFTER_RESET;
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
        const uint8_t code = static_cast<uint8_t>(cells[i]);
        const uint8_t attribute = static_cast<uint8_t>(cells[i + 1]);
        if (attribute != current) ChangeAttribute(out, current, attribute);
        current = attribute;
        out += AnsiCarries(code) ? static_cast<char>(code) : ' ';
    }
    out += "\x1b[0m";
    return out;
}

std::string AnsFile(const GalleryPiece& piece) {
    const std::string text = AnsiText(piece.cells);
    SauceRecord sauce = PieceSauce(piece);
    sauce.dataType = SAUCE_CHARACTER;
    sauce.fileType = SAUCE_ANSI;
    sauce.tInfo1 = pc::SCREEN_COLUMNS;
    sauce.tInfo2 = static_cast<uint16_t>(piece.rows);
    if (UsesBlink(piece.cells)) sauce.flags |= SAUCE_ICE_COLOURS;
    sauce.fileSize = static_cast<uint32_t>(text.size());
    return text + SauceBytes(sauce);
}

}  // namespace exports
