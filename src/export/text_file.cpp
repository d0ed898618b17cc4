/*
 * Converts an article line by line from code page 437, adding the line ends itself and naming the
 * file after its menu entry.
 */
#include "export/text_file.h"

#include "pc/cp437.h"

namespace exports {

std::string Utf8Line(const std::string& cp437) {
    std::string out;
    // An empty or all-blank line finds no position and gives an empty string; otherwise end lies
    // one past the last character kept.
    std::size_t end = cp437.find_last_not_of(' ');
    end = end == std::string::npos ? 0 : end + 1;
    for (std::size_t i = 0; i < end; ++i)
        pc::AppendUtf8(out, pc::CP437_TO_UNICODE[static_cast<uint8_t>(cp437[i])]);
    return out;
}

std::string TextFileName(const ArticleText& article) {
    return NamePart(article.section) + "-" + NamePart(article.item) + ".txt";
}

std::string TextFile(const ArticleText& article) {
    std::string out = Utf8Line(article.title) + "\n" + "written by " + Utf8Line(article.author) + "\n\n";
    for (const std::string& line : article.lines) out += Utf8Line(line) + "\n";
    return out;
}

}  // namespace exports
