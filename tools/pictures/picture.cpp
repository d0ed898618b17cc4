#include "pictures/picture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "pc/cp437.h"

namespace pictures {
namespace {

enum class Layer { HEADER, CHARS, FG, BG };

struct Layers {
    std::vector<std::u32string> chars, fg, bg;
    std::vector<int> charsLine, fgLine, bgLine;  // source line numbers
};

std::u32string DecodeLine(const std::string& line) {
    std::u32string out;
    std::size_t pos = 0;
    while (pos < line.size()) out += pc::NextUtf8(line, pos);
    while (!out.empty() && (out.back() == U' ' || out.back() == U'\r')) out.pop_back();
    return out;
}

int HexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return -1;
}

std::string Where(const std::string& path, int line) {
    return path + ":" + std::to_string(line) + ": ";
}

bool ReadHeader(const std::string& path, int lineNo, const std::string& line, Picture& picture,
                std::string& error) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
        error = Where(path, lineNo) + "expected 'key: value' or a layer line '--- chars'";
        return false;
    }
    const std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
    auto number = [&](int& field, int low, int high) {
        try {
            std::size_t used = 0;
            field = std::stoi(value, &used);
            if (used != value.size() || field < low || field > high) throw std::out_of_range(key);
        } catch (const std::exception&) {
            error = Where(path, lineNo) + key + " must be a number from " + std::to_string(low) + " to " +
                    std::to_string(high);
            return false;
        }
        return true;
    };
    if (key == "name") {
        picture.name = value;
        return true;
    }
    if (key == "caption" || key == "credit") {
        (key == "caption" ? picture.caption : picture.credit) = value;
        return true;
    }
    if (key == "length") return number(picture.length, 1, 65535);
    if (key == "rows") return number(picture.rows, 1, 400);
    if (key == "width") return number(picture.width, 1, 80);
    if (key == "fg" || key == "bg") {
        const int digit = value.size() == 1 ? HexDigit(static_cast<unsigned char>(value[0])) : -1;
        if (digit < 0 || (key == "bg" && digit > 7)) {
            error =
                Where(path, lineNo) + key + " must be one hex digit" + (key == "bg" ? " from 0 to 7" : "");
            return false;
        }
        (key == "fg" ? picture.fg : picture.bg) = static_cast<uint8_t>(digit);
        return true;
    }
    error = Where(path, lineNo) + "unknown header key '" + key + "'";
    return false;
}

bool SplitLayers(const std::string& path, std::istream& in, Picture& picture, Layers& layers,
                 std::string& error) {
    Layer layer = Layer::HEADER;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("--- ", 0) == 0) {
            const std::string what = line.substr(4);
            if (what.rfind("chars", 0) == 0)
                layer = Layer::CHARS;
            else if (what.rfind("fg", 0) == 0)
                layer = Layer::FG;
            else if (what.rfind("bg", 0) == 0)
                layer = Layer::BG;
            else {
                error = Where(path, lineNo) + "unknown layer '" + what + "'";
                return false;
            }
            continue;
        }
        switch (layer) {
        case Layer::HEADER:
            if (line.empty() || line[0] == '#') break;
            if (!ReadHeader(path, lineNo, line, picture, error)) return false;
            break;
        case Layer::CHARS:
            layers.chars.push_back(DecodeLine(line));
            layers.charsLine.push_back(lineNo);
            break;
        case Layer::FG:
            layers.fg.push_back(DecodeLine(line));
            layers.fgLine.push_back(lineNo);
            break;
        case Layer::BG:
            layers.bg.push_back(DecodeLine(line));
            layers.bgLine.push_back(lineNo);
            break;
        }
    }
    if (layers.chars.empty() && layers.fg.empty()) {
        error = path + ": no '--- chars' layer";
        return false;
    }
    return true;
}

bool BuildRow(const std::string& path, const Layers& layers, std::size_t r, Picture& picture,
              std::string& error) {
    static const std::u32string NONE;
    const std::u32string& chars = r < layers.chars.size() ? layers.chars[r] : NONE;
    const std::u32string& fg = r < layers.fg.size() ? layers.fg[r] : NONE;
    const std::u32string& bg = r < layers.bg.size() ? layers.bg[r] : NONE;
    std::size_t width = std::max(chars.size(), fg.size());
    if (picture.width > 0) {
        if (width > static_cast<std::size_t>(picture.width)) {
            const int line = chars.size() >= fg.size() ? layers.charsLine[r] : layers.fgLine[r];
            error = Where(path, line) + "row is wider than width " + std::to_string(picture.width);
            return false;
        }
        width = static_cast<std::size_t>(picture.width);
    }
    if (width > 80) {
        const int line = chars.size() >= fg.size() ? layers.charsLine[r] : layers.fgLine[r];
        error = Where(path, line) + "row is wider than 80 cells";
        return false;
    }
    if (bg.size() > width) {
        error = Where(path, layers.bgLine[r]) + "background line is longer than its row";
        return false;
    }
    std::vector<Cell>& row = picture.lines[r];
    row.resize(width);
    for (std::size_t c = 0; c < width; ++c) {
        const char32_t ch = c < chars.size() ? chars[c] : U' ';
        const int code = ch == U' ' ? 32 : pc::UnicodeToCp437(ch);
        if (code < 0) {
            error = Where(path, layers.charsLine[r]) + "column " + std::to_string(c + 1) + ": character U+" +
                    [&] {
                        char hex[16];
                        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(ch));
                        return std::string(hex);
                    }() +
                    " is not in code page 437";
            return false;
        }
        const char32_t f = c < fg.size() ? fg[c] : U'.';
        const char32_t b = c < bg.size() ? bg[c] : U'.';
        const int fgValue = (f == U'.' || f == U' ') ? picture.fg : HexDigit(f);
        const int bgValue = (b == U'.' || b == U' ') ? picture.bg : HexDigit(b);
        if (fgValue < 0) {
            error = Where(path, layers.fgLine[r]) + "column " + std::to_string(c + 1) +
                    ": foreground must be a hex digit or '.'";
            return false;
        }
        if (bgValue < 0) {
            error = Where(path, layers.bgLine[r]) + "column " + std::to_string(c + 1) +
                    ": background must be a hex digit or '.'";
            return false;
        }
        const int blink = bgValue >= 8 ? 0x80 : 0;
        row[c].ch = static_cast<uint8_t>(code);
        row[c].attr = static_cast<uint8_t>(blink | ((bgValue & 7) << 4) | fgValue);
    }
    return true;
}

}  // namespace

bool LoadPicture(const std::string& path, Picture& picture, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    Layers layers;
    if (!SplitLayers(path, in, picture, layers, error)) return false;
    std::size_t rowCount = std::max({layers.chars.size(), layers.fg.size(), layers.bg.size()});
    while (rowCount > 0 && (rowCount > layers.chars.size() || layers.chars[rowCount - 1].empty()) &&
           (rowCount > layers.fg.size() || layers.fg[rowCount - 1].empty()))
        --rowCount;
    if (picture.rows > 0 && rowCount > static_cast<std::size_t>(picture.rows)) {
        error = path + ": the picture has " + std::to_string(rowCount) + " rows, more than rows " +
                std::to_string(picture.rows);
        return false;
    }
    picture.lines.assign(rowCount, {});
    for (std::size_t r = 0; r < rowCount; ++r) {
        if (!BuildRow(path, layers, r, picture, error)) return false;
    }
    return true;
}

std::string RawScreenBytes(const Picture& picture) {
    const char blank = static_cast<char>((picture.bg << 4) | picture.fg);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(picture.rows) * 160);
    for (int r = 0; r < picture.rows; ++r)
        for (int c = 0; c < 80; ++c) {
            const bool inside = static_cast<std::size_t>(r) < picture.lines.size() &&
                                static_cast<std::size_t>(c) < picture.lines[r].size();
            bytes += inside ? static_cast<char>(picture.lines[r][c].ch) : ' ';
            bytes += inside ? static_cast<char>(picture.lines[r][c].attr) : blank;
        }
    return bytes;
}

namespace {

std::string ByteList(const std::string& bytes) {
    std::ostringstream out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(static_cast<uint8_t>(bytes[i])) << ",";
    }
    return out.str();
}

}  // namespace

std::string CrunchedScreenSource(const std::string& name, const std::string& bytes) {
    std::ostringstream out;
    out << "// Generated by tools/crunch from content/screens: do not edit.\n"
        << "#include \"assets/screens.h\"\n\nnamespace assets {\nnamespace {\nconst uint8_t DATA[] = {"
        << ByteList(bytes) << "\n};\n}  // namespace\n\nextern const CrunchedScreen " << name << "{DATA, "
        << bytes.size() << "};\n\n}  // namespace assets\n";
    return out.str();
}

std::string RawImageSource(const std::string& name, const std::string& bytes) {
    std::ostringstream out;
    out << "// Generated by tools/rawscreen from content: do not edit.\n"
        << "#include \"assets/screens.h\"\n\nnamespace assets {\n\nextern const uint8_t " << name << "["
        << bytes.size() << "] = {" << ByteList(bytes) << "\n};\n\n}  // namespace assets\n";
    return out.str();
}

}  // namespace pictures
