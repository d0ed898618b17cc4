// The SAUCE record that art viewers read at the end of a .bin or .ans
// file: 128 bytes after an end-of-file mark.
#pragma once

#include <cstdint>
#include <string>

#include "export/issue_content.h"

namespace exports {

constexpr uint8_t SAUCE_CHARACTER = 1;
constexpr uint8_t SAUCE_BINARY_TEXT = 5;
constexpr uint8_t SAUCE_ANSI = 1;  // file type of Character
constexpr uint8_t SAUCE_ICE_COLOURS = 0x01;
constexpr uint8_t SAUCE_EIGHT_PIXEL_FONT = 0x02;
constexpr uint8_t SAUCE_LEGACY_ASPECT = 0x08;
constexpr int SAUCE_BYTES = 128;

struct SauceRecord {
    std::string title;      // up to 35 characters
    std::string author;     // up to 20
    std::string group;      // up to 20
    std::string date;       // CCYYMMDD
    uint32_t fileSize = 0;  // the data before the end-of-file mark
    uint8_t dataType = SAUCE_CHARACTER;
    uint8_t fileType = SAUCE_ANSI;
    uint16_t tInfo1 = 0;  // Character: width; BinaryText: 0
    uint16_t tInfo2 = 0;  // Character: rows
    uint8_t flags = 0;
    std::string fontName = "IBM VGA";  // up to 22
};

// The end-of-file mark (26) and the record, as appended to the data.
std::string SauceBytes(const SauceRecord& record);

// Author and group from a caption's credit: "handle [group]" or
// "handle/group".
void SplitCredit(const std::string& credit, std::string& author, std::string& group);

// The issue's own date, CCYYMMDD, kept with its content.
std::string IssueDate();

// A gallery piece's record: caption, credit and the issue's date, 80
// columns, the 8-pixel font at the legacy aspect ratio; the data type and
// size are the caller's.
SauceRecord PieceSauce(const GalleryPiece& piece);

}  // namespace exports
