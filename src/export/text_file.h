// An article as UTF-8 text: title, author, a blank line, then its lines,
// code page 437 turned into Unicode.
#pragma once

#include <string>

#include "export/issue_content.h"

namespace exports {

// One line of code page 437 as UTF-8, trailing blanks dropped.
std::string Utf8Line(const std::string& cp437);

// "articles-text-mode-art.txt"
std::string TextFileName(const ArticleText& article);

std::string TextFile(const ArticleText& article);

}  // namespace exports
