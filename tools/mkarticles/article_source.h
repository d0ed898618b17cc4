// One article's source file: a small header, a separator, the text.
//
//   number: 7
//   title: text mode art
//   author: fennel/gmx
//   menu: text mode art
//   ---
//   first text line ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace articles {

constexpr int MIN_ARTICLE_LINES = 12;
constexpr int MAX_ARTICLE_LINES = 400;
constexpr int ARTICLE_LINE_WIDTH = 80;
constexpr int MAX_HEADER_TEXT = 255;     // the magazine keeps 255 of title/author
constexpr int MAX_MENU_TEXT = 13;        // a submenu entry's width
constexpr int MAX_ARTICLE_NUMBER = 255;  // article numbers are 8-bit

// Where a source breaks a rule: file, 1-based line (0: the whole file).
struct SourceProblem {
    std::string file;
    int line = 0;
    std::string message;
};

struct ArticleSource {
    std::string file;
    int number = 0;
    int numberLine = 0;
    std::string title;               // code page 437 bytes
    std::string author;              // code page 437 bytes
    std::string menu;                // code page 437 bytes; may be empty
    std::vector<std::string> lines;  // code page 437 bytes, one per text line
};

// "file:line: message" (or "file: message" for line 0).
std::string DescribeProblem(const SourceProblem& problem);

// Parses and checks one source. On failure fills problem and returns false.
bool ParseArticleSource(const std::string& file, std::string_view text, ArticleSource& article,
                        SourceProblem& problem);

}  // namespace articles
