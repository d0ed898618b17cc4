// An article's lines on the export's page. Running text becomes paragraphs
// that reflow to the width of the view; lines that carry columns (tables,
// code, figures in text, drawings) stay as they are, in a block that
// scrolls sideways by itself.
#pragma once

#include <string>
#include <vector>

namespace exports {

// lines: the article's text lines in UTF-8, as the reader shows them.
std::string ArticleBodyHtml(const std::vector<std::string>& lines);

}  // namespace exports
