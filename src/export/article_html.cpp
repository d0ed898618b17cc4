#include "export/article_html.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "export/html_page.h"
#include "pc/cp437.h"

namespace exports {
namespace {

constexpr std::size_t PROSE_LINE = 40;    // a line this long sets the text's indent
constexpr std::size_t ASIDE_INDENT = 30;  // a signature, pushed to the right

using Block = std::vector<std::string>;

std::size_t Indent(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

std::size_t Characters(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// The code points of a line, decoded from UTF-8 as Utf8Line writes it.
std::u32string CodePoints(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) out.push_back(pc::NextUtf8(utf8, i));
    return out;
}

bool IsGraphic(char32_t c) {
    return c >= 0x2500 && c <= 0x25FF;  // box drawing, blocks, shades, shapes
}

// Drawn rather than written: starts with a graphic, or more than a fifth
// of it is graphics (a shade ramp inside a sentence is still text).
bool IsDrawn(const std::string& line) {
    const std::u32string text = CodePoints(line.substr(Indent(line)));
    std::size_t graphics = 0, visible = 0;
    for (char32_t c : text) {
        graphics += IsGraphic(c);
        visible += c != U' ';
    }
    return (!text.empty() && IsGraphic(text[0])) || graphics * 5 > visible;
}

// Lined up in columns: three spaces, two that do not follow a sentence's
// end, or a leader of dots.
bool HasColumns(const std::string& line) {
    const std::string text = line.substr(Indent(line));
    if (text.find("   ") != std::string::npos || text.find("....") != std::string::npos) return true;
    for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at + 2))
        if (at == 0 || std::string(".!?:;,\")").find(text[at - 1]) == std::string::npos) return true;
    return false;
}

// "─────", "=====": a line that underlines the one above.
bool IsUnderline(const std::string& line) {
    const std::u32string text = CodePoints(line.substr(Indent(line)));
    for (char32_t c : text)
        if (c != U'\u2500' && c != U'\u2550' && c != U'-' && c != U'=') return false;
    return text.size() >= 3;
}

bool Plain(const std::string& line) {
    return !HasColumns(line) && !IsDrawn(line);
}

struct Marker {
    std::size_t bytes = 0, columns = 0;  // with its blank; 0 when none
};

// "- ", "* ", "■ ", "1. ", "2) ", or a speaker's "name: ".
Marker MarkerOf(const std::string& text) {
    for (const char* bullet : {"- ", "* ", "\u25A0 "})
        if (text.rfind(bullet, 0) == 0) return {std::string(bullet).size(), 2};
    std::size_t digits = 0;
    while (digits < text.size() && digits < 3 && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits && text.size() > digits + 1 && (text[digits] == '.' || text[digits] == ')') &&
        text[digits + 1] == ' ')
        return {digits + 2, digits + 2};
    std::size_t name = 0;
    while (name < text.size() && name < 12 &&
           (std::islower(static_cast<unsigned char>(text[name])) || text[name] == '.'))
        ++name;
    if (name && text.compare(name, 2, ": ") == 0) return {name + 2, name + 2};
    return {};
}

std::string Joined(const Block& block, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t k = from; k < to; ++k)
        text += (text.empty() ? "" : " ") + block[k].substr(Indent(block[k]));
    return EscapeHtml(text);
}

bool IsProse(const Block& block, std::size_t indent) {
    for (const std::string& line : block)
        if (Indent(line) != indent || !Plain(line)) return false;
    return true;
}

// Items that each start with a marker at one indent and go on under
// their first word: one reflowing paragraph an item, the marker kept.
bool ListHtml(const Block& block, std::string& html) {
    const std::size_t indent = Indent(block[0]);
    std::string out;
    std::size_t start = 0, width = 0;
    for (std::size_t k = 0; k <= block.size(); ++k) {
        const Marker marker =
            k < block.size() && Indent(block[k]) == indent ? MarkerOf(block[k].substr(indent)) : Marker{};
        if (k < block.size() && !Plain(block[k].substr(indent + marker.bytes))) return false;
        if (k == block.size() || marker.bytes) {
            if (k > 0) out += "<p class=\"item\">" + Joined(block, start, k) + "</p>\n";
            start = k;
            width = marker.columns;
            continue;
        }
        if (k == 0 || Indent(block[k]) != indent + width) return false;
    }
    html += out;
    return true;
}

bool IsAside(const Block& block) {
    for (const std::string& line : block)
        if (Indent(line) != Indent(block[0]) || Indent(line) < ASIDE_INDENT || !Plain(line)) return false;
    return true;
}

// The indent of the running text: the most common one among long lines.
std::size_t TextIndent(const std::vector<std::string>& lines) {
    std::map<std::size_t, int> counts;
    for (const std::string& line : lines)
        if (Characters(line) >= PROSE_LINE) ++counts[Indent(line)];
    std::size_t best = 0;
    int most = 0;
    for (const auto& [indent, count] : counts)
        if (count > most) best = indent, most = count;
    return best;
}

}  // namespace

std::string ArticleBodyHtml(const std::vector<std::string>& lines) {
    std::vector<Block> blocks(1);
    for (const std::string& line : lines) {
        if (line.find_first_not_of(' ') != std::string::npos)
            blocks.back().push_back(line);
        else if (!blocks.back().empty())
            blocks.emplace_back();
    }
    if (blocks.back().empty()) blocks.pop_back();
    // A heading and its underline stand apart from the text that follows.
    for (std::size_t b = 0; b < blocks.size(); ++b)
        for (std::size_t k = 1; k + 1 < blocks[b].size(); ++k)
            if (IsUnderline(blocks[b][k])) {
                blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1,
                              Block(blocks[b].begin() + static_cast<std::ptrdiff_t>(k) + 1, blocks[b].end()));
                blocks[b].resize(k + 1);
                break;
            }
    const std::size_t indent = TextIndent(lines);
    std::string html;
    Block kept;  // the lines of the block that scrolls, so far
    const auto closeKept = [&] {
        if (kept.empty()) return;
        // Level with the paragraphs: the running text's indent comes off.
        std::size_t cut = indent;
        for (const std::string& line : kept)
            if (!line.empty()) cut = std::min(cut, Indent(line));
        html += "<pre>";
        for (const std::string& line : kept)
            html += EscapeHtml(line.substr(std::min(cut, line.size()))) + "\n";
        html += "</pre>\n";
        kept.clear();
    };
    for (const Block& block : blocks) {
        std::string items;
        const bool aside = IsAside(block);
        if (aside || IsProse(block, indent)) {
            closeKept();
            html += std::string(aside ? "<p class=\"aside\">" : "<p>") + Joined(block, 0, block.size()) +
                    "</p>\n";
        } else if (ListHtml(block, items)) {
            closeKept();
            html += items;
        } else {
            if (!kept.empty()) kept.emplace_back();
            kept.insert(kept.end(), block.begin(), block.end());
        }
    }
    closeKept();
    return html;
}

}  // namespace exports
