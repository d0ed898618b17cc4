/*
 * Lays out a fixed-width record behind its end-of-file mark, 129 bytes in total, and fills one
 * from a gallery caption. Readers find fields by offset, so the order and widths of the writes are
 * the format itself.
 */
#include "export/sauce.h"

namespace exports {
namespace {

// A text field: cut to its width, filled with blanks (the font name with
// zeros, as the format asks).
void PutText(std::string& out, const std::string& text, std::size_t width, char fill = ' ') {
    const std::string field = text.substr(0, width);
    out += field;
    out.append(width - field.size(), fill);
}

// Low byte first: 80 in two bytes becomes 50 00 in hexadecimal.
void PutNumber(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

std::string SauceBytes(const SauceRecord& r) {
    std::string out(1, '\x1A');
    out += "SAUCE00";
    PutText(out, r.title, 35);
    PutText(out, r.author, 20);
    PutText(out, r.group, 20);
    PutText(out, r.date, 8);
    PutNumber(out, r.fileSize, 4);
    PutNumber(out, r.dataType, 1);
    PutNumber(out, r.fileType, 1);
    PutNumber(out, r.tInfo1, 2);
    PutNumber(out, r.tInfo2, 2);
    PutNumber(out, 0, 2);  // TInfo3
    PutNumber(out, 0, 2);  // TInfo4
    PutNumber(out, 0, 1);  // no comment block
    PutNumber(out, r.flags, 1);
    PutText(out, r.fontName, 22, '\0');
    return out;
}

// The bracket form is tested first, so "a/b [c]" gives author "a/b" and group "c"; with neither
// form the whole credit is the author. The outputs must not be the credit string itself, as they
// are overwritten while it is still read.
void SplitCredit(const std::string& credit, std::string& author, std::string& group) {
    const std::size_t open = credit.find(" [");
    const std::size_t slash = credit.find('/');
    group.clear();
    author = credit;
    if (open != std::string::npos && credit.back() == ']') {
        author = credit.substr(0, open);
        // Drops the blank and both brackets: "ab [cd]" has size 7 and open 2, leaving two
        // characters from position 4.
        group = credit.substr(open + 2, credit.size() - open - 3);
    } else if (slash != std::string::npos) {
        author = credit.substr(0, slash);
        group = credit.substr(slash + 1);
    }
}

std::string IssueDate() {
    return GLIMMOX_ISSUE_DATE;
}

SauceRecord PieceSauce(const GalleryPiece& piece) {
    SauceRecord r;
    r.title = piece.title;
    SplitCredit(piece.credit, r.author, r.group);
    r.date = IssueDate();
    r.flags = SAUCE_EIGHT_PIXEL_FONT | SAUCE_LEGACY_ASPECT;
    return r;
}

}  // namespace exports
