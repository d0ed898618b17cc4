// What the export reads: the gallery's cells with their captions, the
// articles as the reader loads them, and the module as shipped.
#pragma once

#include <string>
#include <vector>

namespace exports {

struct GalleryPiece {
    int screen = 0;      // 1-11, the store's order
    std::string name;    // file-name stem: "neonsky", "member-list"
    std::string title;   // the viewer's caption title
    std::string credit;  // and its credit
    std::string cells;   // rows x 160 bytes, as stored
    int rows = 0;
};

struct ArticleText {
    std::string section;  // the main menu's name of its section
    std::string item;     // the submenu's name of its entry
    int number = 0;
    std::string title;
    std::string author;
    std::vector<std::string> lines;  // code page 437, at most 80 each
};

struct IssueContent {
    std::vector<GalleryPiece> gallery;  // in menu order: top ten, then the member list
    std::vector<ArticleText> articles;  // in menu order
    std::string module;                 // GLIMMOX1.S3M's bytes
};

// Reads everything; false with a line naming the file that failed.
bool LoadIssueContent(IssueContent& content, std::string& error);

// A file-name part: lower case letters and digits, runs of anything else
// as one hyphen.
std::string NamePart(const std::string& text);

}  // namespace exports
