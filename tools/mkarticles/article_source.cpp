/*
 * Reads one article's source text into an ArticleSource and stops at the first broken rule.
 * ParseArticleSource splits the text into numbered lines, gives those above the separator to
 * HeaderLine and those below it to TextLine, and then checks the text's length. A Parser carries
 * the state of one run: which keys have been seen, and references to the caller's article and
 * problem. Text is converted to code page 437 before it is measured, so the limits count
 * characters and not UTF-8 bytes. After a failure the article may be partly filled.
 */
#include "article_source.h"

#include <charconv>

#include "cp437_text.h"

namespace articles {
namespace {

constexpr std::string_view SEPARATOR = "---";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
// Two literals, because a hex escape takes in every hex digit that follows: written as one, the B
// would become part of the escape.
constexpr std::string_view MARKER_START =
    "\xFE"
    "BOA";

struct SourceLine {
    int number = 0;
    std::string_view text;
};

// Lines end at LF; a CR before the LF belongs to the line end. A last line
// without a line end still counts; a final line end adds no empty line.
std::vector<SourceLine> SplitLines(std::string_view text) {
    // Left in place, the byte order mark would become part of the first line and spoil its key,
    // since Trim removes only blanks and tabs.
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) text.remove_prefix(UTF8_BOM.size());
    std::vector<SourceLine> lines;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a further LF, end is npos and substr takes the rest of the text.
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Empty lines are numbered too, so the numbers match what an editor shows.
        lines.push_back({++number, line});
        // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would take nothing away
        // and the same line would come round again.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The result points into the same characters as the argument and lives no longer than they do.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The magazine compares every line of the file with the marker it looks
// for, so no other line may look like one.
bool LooksLikeMarker(const std::string& cp437) {
    // A line shorter than the marker start compares unequal, so short and empty lines pass.
    return cp437.compare(0, MARKER_START.size(), MARKER_START) == 0;
}

// Holds references, so the file name, article and problem must outlive it. The checks return true
// to go on; on false the problem has been filled in.
struct Parser {
    const std::string& file;
    ArticleSource& article;
    SourceProblem& problem;
    bool seenNumber = false;
    bool seenTitle = false;
    bool seenAuthor = false;
    bool seenMenu = false;

    // Returns false in every case, so a check can report and leave in one return statement.
    bool Fail(int line, std::string message) {
        problem = {file, line, std::move(message)};
        return false;
    }

    bool Convert(const SourceLine& line, std::string_view text, std::string& out) {
        std::string error;
        if (!LineToCp437(text, out, error)) return Fail(line.number, error);
        // Tested on the converted bytes, because the marker is defined in code page 437 and its
        // first byte looks different in UTF-8.
        if (LooksLikeMarker(out)) return Fail(line.number, "line starts like an article marker");
        return true;
    }

    bool HeaderText(const SourceLine& line, std::string_view key, std::string_view value, int limit,
                    std::string& out) {
        if (!Convert(line, value, out)) return false;
        if (static_cast<int>(out.size()) > limit) {
            return Fail(line.number, std::string(key) + " has " + std::to_string(out.size()) +
                                         " characters; at most " + std::to_string(limit));
        }
        // The menu text alone may be empty.
        if (out.empty() && key != "menu") return Fail(line.number, std::string(key) + " is empty");
        return true;
    }

    bool Number(const SourceLine& line, std::string_view value) {
        int number = 0;
        // from_chars skips no blanks and takes no plus sign. For "7a" it stops at the a, so end
        // falls short of the value's end and the line is refused; a number too big for int is
        // reported through ec.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc() || end != value.data() + value.size() || number < 1 ||
            number > MAX_ARTICLE_NUMBER) {
            return Fail(line.number,
                        "number must be a whole number from 1 to " + std::to_string(MAX_ARTICLE_NUMBER));
        }
        article.number = number;
        article.numberLine = line.number;
        return true;
    }

    // Marks a key as seen, or fails if it already was. Callers run it before they read the value,
    // so a repeated key is reported as such and the first value is not overwritten.
    bool Seen(bool& flag, const SourceLine& line, std::string_view key) {
        if (flag) return Fail(line.number, "second '" + std::string(key) + ":' line");
        flag = true;
        return true;
    }

    bool HeaderLine(const SourceLine& line) {
        const std::string_view text = Trim(line.text);
        if (text.empty() || text.front() == '#') return true;
        // Only the first colon divides, so "title: dos: a memoir" gives the title "dos: a memoir".
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) return Fail(line.number, "header line without 'key:'");
        const std::string_view key = Trim(text.substr(0, colon));
        const std::string_view value = Trim(text.substr(colon + 1));
        if (key == "number") return Seen(seenNumber, line, key) && Number(line, value);
        if (key == "title") {
            return Seen(seenTitle, line, key) && HeaderText(line, key, value, MAX_HEADER_TEXT, article.title);
        }
        if (key == "author") {
            return Seen(seenAuthor, line, key) &&
                   HeaderText(line, key, value, MAX_HEADER_TEXT, article.author);
        }
        if (key == "menu") {
            return Seen(seenMenu, line, key) && HeaderText(line, key, value, MAX_MENU_TEXT, article.menu);
        }
        return Fail(line.number, "unknown header key '" + std::string(key) + "'");
    }

    // A missing key has no line of its own, so the separator's line is reported.
    bool HeaderComplete(int separatorLine) {
        if (!seenNumber) return Fail(separatorLine, "header has no 'number:' line");
        if (!seenTitle) return Fail(separatorLine, "header has no 'title:' line");
        if (!seenAuthor) return Fail(separatorLine, "header has no 'author:' line");
        return true;
    }

    bool TextLine(const SourceLine& line) {
        if (static_cast<int>(article.lines.size()) == MAX_ARTICLE_LINES) {
            return Fail(line.number, "more than " + std::to_string(MAX_ARTICLE_LINES) + " text lines");
        }
        std::string out;
        // Takes the untrimmed text, so indentation and trailing blanks are kept and count towards
        // the width. An empty line is valid and counts as a text line.
        if (!Convert(line, line.text, out)) return false;
        if (static_cast<int>(out.size()) > ARTICLE_LINE_WIDTH) {
            return Fail(line.number, "line has " + std::to_string(out.size()) + " characters; at most " +
                                         std::to_string(ARTICLE_LINE_WIDTH));
        }
        article.lines.push_back(std::move(out));
        return true;
    }

    // Can run only after the last text line has been added. The upper limit was already enforced
    // by TextLine.
    bool TextLength(int separatorLine) {
        const int count = static_cast<int>(article.lines.size());
        if (count >= MIN_ARTICLE_LINES) return true;
        return Fail(separatorLine, "the text below has " + std::to_string(count) +
                                       " lines; an article needs " + std::to_string(MIN_ARTICLE_LINES) +
                                       " to " + std::to_string(MAX_ARTICLE_LINES));
    }
};

}  // namespace

std::string DescribeProblem(const SourceProblem& problem) {
    if (problem.line <= 0) return problem.file + ": " + problem.message;
    return problem.file + ":" + std::to_string(problem.line) + ": " + problem.message;
}

bool ParseArticleSource(const std::string& file, std::string_view text, ArticleSource& article,
                        SourceProblem& problem) {
    // Clears what an earlier parse may have left; TextLine appends to the lines, so old ones would
    // otherwise stay in front.
    article = ArticleSource{};
    article.file = file;
    Parser parser{file, article, problem};
    const std::vector<SourceLine> lines = SplitLines(text);
    std::size_t i = 0;
    // The separator must match exactly. With a trailing blank it would go to HeaderLine and fail
    // there for want of a colon. Below the first separator, another "---" is ordinary text.
    for (; i < lines.size() && lines[i].text != SEPARATOR; ++i) {
        if (!parser.HeaderLine(lines[i])) return false;
    }
    if (i == lines.size()) return parser.Fail(0, "no '---' line after the header");
    const int separatorLine = lines[i].number;
    if (!parser.HeaderComplete(separatorLine)) return false;
    // Steps over the separator itself before reading the text.
    for (++i; i < lines.size(); ++i) {
        if (!parser.TextLine(lines[i])) return false;
    }
    return parser.TextLength(separatorLine);
}

}  // namespace articles
