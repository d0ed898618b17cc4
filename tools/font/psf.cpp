/*
 * Loads a PSF console font, version 1 or 2, and rearranges its glyphs into code page 437 order.
 * The file is read whole, its header is turned into a Layout, and the optional Unicode table then
 * tells which glyph draws each character. Only fonts of 8 x 16 dots with at least 256 glyphs are
 * accepted. The header must be checked first, since the later steps index the bytes by its
 * offsets.
 */
#include "font/psf.h"

#include <zlib.h>

#include <map>

#include "pc/cp437.h"

namespace font {
namespace {

constexpr int HEIGHT = 16;

// zlib also passes plain files through unchanged, so compressed and uncompressed fonts both work.
// A read error ends the loop with a negative count, which the check for 0 tells from the end of
// the file.
bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t chunk[8192];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool ok = got == 0;
    gzclose(file);
    return ok;
}

uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
    // The top byte is widened first, since shifting 0x80 or more by 24 would not fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

struct Layout {
    std::size_t glyphStart = 0, glyphBytes = 0, glyphCount = 0, tableStart = 0;
    bool hasTable = false, psf2 = false;
};

bool ReadLayout(const std::vector<uint8_t>& b, Layout& layout, std::string& error) {
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        layout.glyphStart = 4;
        layout.glyphBytes = b[3];
        layout.glyphCount = (b[2] & 1) ? 512 : 256;
        layout.hasTable = (b[2] & 6) != 0;
    } else if (b.size() >= 32 && Le32(b, 0) == 0x864AB572u) {
        layout.psf2 = true;
        layout.glyphStart = Le32(b, 8);
        layout.hasTable = Le32(b, 12) & 1;
        layout.glyphCount = Le32(b, 16);
        layout.glyphBytes = Le32(b, 20);
        if (Le32(b, 24) != HEIGHT || Le32(b, 28) != 8) {
            error = "not an 8 x 16 font";
            return false;
        }
    } else {
        error = "not a PSF font";
        return false;
    }
    // At least 256 glyphs are needed because a code without a table entry uses its own number as
    // the glyph index.
    if (layout.glyphBytes != HEIGHT || layout.glyphCount < 256) {
        error = "not an 8 x 16 font of at least 256 glyphs";
        return false;
    }
    layout.tableStart = layout.glyphStart + layout.glyphBytes * layout.glyphCount;
    // The glyph copying in LoadCp437Font has no bounds check of its own and relies on this one.
    if (b.size() < layout.tableStart) {
        error = "truncated font";
        return false;
    }
    return true;
}

// Unicode character -> glyph index, from the font's Unicode table.
std::map<char32_t, std::size_t> ReadTable(const std::vector<uint8_t>& b, const Layout& layout) {
    std::map<char32_t, std::size_t> table;
    std::size_t at = layout.tableStart;
    std::size_t glyph = 0;
    bool inSequence = false;
    while (glyph < layout.glyphCount && at < b.size()) {
        if (!layout.psf2) {
            if (at + 1 >= b.size()) break;
            const char32_t v = b[at] | (b[at + 1] << 8);
            at += 2;
            if (v == 0xFFFF) {
                ++glyph;
                inSequence = false;
            } else if (v == 0xFFFE) {
                inSequence = true;
            } else if (!inSequence) {
                // When two glyphs claim a character, emplace keeps the first. Characters inside a
                // sequence are skipped, as they only count in combination.
                table.emplace(v, glyph);
            }
        } else if (b[at] == 0xFF) {
            ++at;
            ++glyph;
            inSequence = false;
        } else if (b[at] == 0xFE) {
            ++at;
            inSequence = true;
        } else {
            const std::string_view rest(reinterpret_cast<const char*>(b.data()) + at, b.size() - at);
            std::size_t pos = 0;
            const char32_t v = pc::NextUtf8(rest, pos);
            at += pos;
            if (!inSequence) table.emplace(v, glyph);
        }
    }
    return table;
}

}  // namespace

bool LoadCp437Font(const std::string& path, std::vector<uint8_t>& glyphs, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes)) {
        error = path + ": cannot read";
        return false;
    }
    Layout layout;
    if (!ReadLayout(bytes, layout, error)) {
        error = path + ": " + error;
        return false;
    }
    const auto table = layout.hasTable ? ReadTable(bytes, layout) : std::map<char32_t, std::size_t>{};
    glyphs.assign(256 * HEIGHT, 0);
    for (int code = 0; code < 256; ++code) {
        std::size_t glyph = static_cast<std::size_t>(code);
        const auto found = table.find(pc::CP437_TO_UNICODE[code]);
        // Code 0 keeps glyph 0 even if the table names another.
        if (code != 0 && found != table.end()) glyph = found->second;
        const uint8_t* from = bytes.data() + layout.glyphStart + glyph * HEIGHT;
        std::copy(from, from + HEIGHT, glyphs.begin() + code * HEIGHT);
    }
    return true;
}

}  // namespace font
