/*
 * Turns parsed articles into the bytes of one DOS text file. BuildArticleFile sorts its own copy
 * of the sources, looks for duplicate numbers, and only then writes the comment line and the
 * blocks. AppendBlock fixes the order of the lines within a block.
 */
#include "article_file.h"

#include <algorithm>

namespace articles {
namespace {

constexpr const char* LINE_END = "\r\n";
constexpr const char* FILE_COMMENT = "glimmox issue #1 - article file";

void AppendLine(std::string& bytes, const std::string& line) {
    bytes += line;
    bytes += LINE_END;
}

void AppendBlock(std::string& bytes, const ArticleSource& article) {
    AppendLine(bytes, MarkerLine(article.number));
    AppendLine(bytes, article.title);
    AppendLine(bytes, article.author);
    // The count stands ahead of the text, so it must equal the number of lines appended after it.
    AppendLine(bytes, std::to_string(article.lines.size()));
    for (const std::string& line : article.lines) AppendLine(bytes, line);
}

}  // namespace

std::string MarkerLine(int number) {
    return std::string(1, MARKER_BYTE) + "BOA" + std::to_string(number);
}

bool BuildArticleFile(std::vector<ArticleSource> sources, std::string& bytes, SourceProblem& problem) {
    // Stable, so of two equal numbers the one given first is reported as the original.
    std::stable_sort(sources.begin(), sources.end(),
                     [](const ArticleSource& a, const ArticleSource& b) { return a.number < b.number; });
    // After the sort equal numbers are neighbours, so comparing each source with the one before it
    // is enough.
    for (std::size_t i = 1; i < sources.size(); ++i) {
        if (sources[i].number == sources[i - 1].number) {
            problem = {sources[i].file, sources[i].numberLine,
                       "article number " + std::to_string(sources[i].number) + " is already used by " +
                           sources[i - 1].file + ":" + std::to_string(sources[i - 1].numberLine)};
            return false;
        }
    }
    // The output is touched only after the check, so a refusal leaves the caller's string as it
    // was.
    bytes.clear();
    AppendLine(bytes, FILE_COMMENT);
    for (const ArticleSource& article : sources) AppendBlock(bytes, article);
    return true;
}

}  // namespace articles
