/*
 * Puts a text screen into words for a screen reader and works out which of them are new. Each row
 * goes from cells to Unicode, then to tokens that remember their gaps, then to closed-up words.
 * DescribeScreen builds one of three forms, for a title, a selected entry or plain text, and
 * compares it with WordsMemory, which the caller must pass back on the next call because nothing
 * is kept here.
 */
#include "platform/web/web_words.h"

#include <algorithm>

#include "pc/cp437.h"
#include "pc/screen_print.h"

namespace platform {
using namespace pc;
namespace {

constexpr uint8_t HIGHLIGHT_COLOUR = 2;  // the menus' selected entry
constexpr std::size_t LABEL_CHARACTERS = 160;

struct Token {
    std::u32string text;
    int gapBefore = 0;  // blanks before it
};

bool IsLetterOrDigit(char32_t ch) {
    return (ch >= U'0' && ch <= U'9') || (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z') ||
           (ch >= 0xC0 && ch <= 0x24F && ch != 0xD7 && ch != 0xF7) || (ch >= 0x391 && ch <= 0x3C9);
}

// Box drawing, blocks and geometric shapes draw; they say nothing.
bool Draws(char32_t ch) {
    return ch == 0 || (ch >= 0x2500 && ch <= 0x25FF);
}

int LettersIn(const std::u32string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), IsLetterOrDigit));
}

// Covers columns from up to but not including to, one character per cell even where a drawing
// character becomes a blank, so the gaps counted later match the screen.
std::u32string CellText(const TextDevice& device, int row, int from = 0, int to = SCREEN_COLUMNS) {
    std::u32string text;
    for (int c = from; c < to; ++c) {
        const char32_t ch = CP437_TO_UNICODE[device.cells[row * ROW_BYTES + c * 2]];
        text += Draws(ch) ? U' ' : ch;
    }
    return text;
}

std::vector<Token> Tokens(const std::u32string& text) {
    std::vector<Token> tokens;
    int gap = 0;
    for (const char32_t ch : text) {
        if (ch == U' ') {
            ++gap;
            continue;
        }
        // A token starts after a blank or at the row's first character; the first token's gap is
        // the row's indent.
        if (gap > 0 || tokens.empty()) tokens.push_back({{}, gap});
        tokens.back().text += ch;
        gap = 0;
    }
    return tokens;
}

// Letters spaced one blank apart, words three apart ("m a i n   m e n u"),
// closed up into words; true when the row had such a heading.
bool CloseUpHeadings(std::vector<Token>& tokens) {
    bool heading = false;
    std::vector<Token> out;
    for (std::size_t i = 0; i < tokens.size();) {
        // The run takes one-character tokens: the first may have any gap before it, the others
        // need exactly one or three blanks, so two blanks end the run.
        std::size_t end = i, letters = 0;
        while (end < tokens.size() && tokens[end].text.size() == 1 &&
               (end == i || tokens[end].gapBefore == 1 || tokens[end].gapBefore == 3)) {
            letters += IsLetterOrDigit(tokens[end].text[0]) ? 1 : 0;
            ++end;
        }
        // Two spaced letters such as "a b" are no heading: one token is kept as it is and the next
        // is tried as a start.
        if (letters < 3) {
            out.push_back(tokens[i++]);
            continue;
        }
        heading = true;
        for (std::size_t k = i; k < end; ++k) {
            if (k == i || tokens[k].gapBefore == 3)
                out.push_back({tokens[k].text, tokens[k].gapBefore});
            else
                out.back().text += tokens[k].text;
        }
        i = end;
    }
    tokens = std::move(out);
    return heading;
}

struct RowReading {
    std::string words;
    bool heading = false;
};

RowReading Read(const std::u32string& text) {
    std::vector<Token> tokens = Tokens(text);
    RowReading reading;
    reading.heading = CloseUpHeadings(tokens);
    auto says = [](const Token& t) { return LettersIn(t.text) > 0; };
    const auto first = std::find_if(tokens.begin(), tokens.end(), says);
    if (first == tokens.end()) return {};
    // base() points one past the token found, so the tokens *, Load, file, * are cut to "Load
    // file"; a symbol between two words stays.
    const auto last = std::find_if(tokens.rbegin(), tokens.rend(), says).base();
    // One token needs at least two letters or digits: "F1" is read, while a row with just "F 1"
    // comes back empty.
    const bool words = std::any_of(first, last, [](const Token& t) { return LettersIn(t.text) >= 2; });
    if (!words) return {};
    for (auto t = first; t != last; ++t) {
        if (t != first) reading.words += ' ';
        for (const char32_t ch : t->text) AppendUtf8(reading.words, ch);
    }
    return reading;
}

// The text between "name (" and the next ")", as the status boxes write
// their fields.
std::string Field(const std::string& row, const std::string& name) {
    const std::size_t at = row.find(name + " (");
    if (at == std::string::npos) return {};
    const std::size_t from = at + name.size() + 2, to = row.find(')', from);
    if (to == std::string::npos) return {};
    std::string value = row.substr(from, to - from);
    // A value of blanks alone ends up empty: the first erase removes everything, and then npos + 1
    // wraps to 0, a valid start for the second.
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

// The entry written in the highlight colour, if any.
std::string Selected(const TextDevice& device) {
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        int from = -1, to = -1;
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            const uint8_t code = device.cells[row * ROW_BYTES + c * 2];
            const uint8_t attribute = device.cells[row * ROW_BYTES + c * 2 + 1];
            // The low four bits are the foreground colour, so background and blink do not matter;
            // asking for a letter or digit keeps symbols from widening the span.
            if ((attribute & 0x0F) != HIGHLIGHT_COLOUR || !IsLetterOrDigit(CP437_TO_UNICODE[code])) continue;
            if (from < 0) from = c;
            to = c + 1;
        }
        if (from < 0) continue;
        const std::string words = Read(CellText(device, row, from, to)).words;
        if (!words.empty()) return words;
    }
    return {};
}

std::string Joined(const std::vector<std::string>& lines, const char* between) {
    std::string out;
    for (const std::string& line : lines) out += (out.empty() ? "" : between) + line;
    return out;
}

// The lines that were not on the screen before, in screen order.
std::vector<std::string> NewLines(const std::vector<std::string>& now, std::vector<std::string> before) {
    std::vector<std::string> fresh;
    for (const std::string& line : now) {
        // Each match uses up one earlier line, so with "a" once before and twice now, one "a" is
        // new; a line that only moved is not.
        const auto seen = std::find(before.begin(), before.end(), line);
        if (seen == before.end())
            fresh.push_back(line);
        else
            before.erase(seen);
    }
    return fresh;
}

std::string Shortened(std::string text) {
    if (text.size() <= LABEL_CHARACTERS) return text;
    // Cuts at the last blank at or before byte 160, so the label ends on a whole word where there
    // is a blank.
    std::size_t cut = text.rfind(' ', LABEL_CHARACTERS);
    text.resize(cut == std::string::npos ? LABEL_CHARACTERS : cut);
    return text + " ...";
}

}  // namespace

std::string RowWords(const TextDevice& device, int row) {
    return Read(CellText(device, row)).words;
}

ScreenWords DescribeScreen(const TextDevice& device, WordsMemory& memory) {
    std::vector<std::string> lines, headings;
    std::string title, author;
    bool article = false;
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        const std::string raw = RowText(device, row);
        if (const std::string t = Field(raw, "title"); !t.empty() && title.empty()) {
            title = t;
            author = Field(raw, "written by");
            article = raw.find("percent (") != std::string::npos;
            continue;
        }
        const RowReading reading = Read(CellText(device, row));
        if (reading.words.empty()) continue;
        lines.push_back(reading.words);
        if (reading.heading) headings.push_back(reading.words);
    }
    const std::string selected = title.empty() ? Selected(device) : std::string();
    // Must come before memory is overwritten below; with empty memory every line is new.
    const std::vector<std::string> fresh = NewLines(lines, memory.lines);
    ScreenWords words;
    std::string heading;
    if (!title.empty()) {
        heading = author.empty() ? title : title + ", by " + author;
        words.label = (article ? "article: " : "picture: ") + heading;
        // A new heading reads out an article's whole page; under the same heading just the fresh
        // lines are said, and for a picture nothing.
        if (heading != memory.heading)
            words.said = article ? heading + ". " + Joined(lines, " ") : heading;
        else if (article)
            words.said = Joined(fresh, " ");
    } else if (!selected.empty()) {
        heading = headings.empty() ? "menu" : Joined(headings, " ");
        words.label = heading + ", " + selected + " selected";
        if (heading != memory.heading)
            words.said = heading + ": " + selected;
        else if (selected != memory.selected)
            words.said = selected;
    } else {
        words.label = Shortened(Joined(lines, " "));
        words.said = Joined(fresh, " ");
    }
    // A plain screen stores an empty heading, so going back to the same menu afterwards announces
    // its heading again.
    memory = {words.label, selected, heading, lines};
    return words;
}

}  // namespace platform
