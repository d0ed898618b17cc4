// The magazine's article file: DOS text lines in marked blocks.
#pragma once

#include <string>
#include <vector>

#include "article_source.h"

namespace articles {

constexpr char MARKER_BYTE = '\xFE';

// The block's first line: byte 254, "BOA", the number in decimal.
std::string MarkerLine(int number);

// Builds the whole file, blocks in ascending number order, every line
// ended with CR LF, after one comment line that belongs to no block.
// Refuses two sources with the same number.
bool BuildArticleFile(std::vector<ArticleSource> sources, std::string& bytes, SourceProblem& problem);

}  // namespace articles
