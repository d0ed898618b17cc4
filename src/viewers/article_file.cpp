#include "viewers/article_file.h"

#include <algorithm>

#include "display/console.h"
#include "ending/exit_program.h"
#include "ending/runtime_error.h"
#include "pc/host.h"
#include "session/session.h"
#include "viewers/dos_text.h"

namespace viewers {
namespace {

constexpr ending::CodeLocation OPEN_LOCATION{0x0001, 0x1A3C};
constexpr ending::CodeLocation READ_LOCATION{0x0001, 0x1AF2};
constexpr ending::CodeLocation COUNT_LOCATION{0x0001, 0x1B4D};

ArticleRecord loadedArticle;

// Reads the block's text lines; a count above the record's room loads the
// first MAX_ARTICLE_LINES lines, a negative count loads nothing.
void ReadLines(DosTextReader& reader, int count, ArticleRecord& record) {
    const int kept = std::clamp(count, 0, MAX_ARTICLE_LINES);
    record.lineCount = static_cast<int16_t>(kept);
    for (int i = 1; i <= kept; ++i) {
        std::string line = ReadTextLine(reader, TEXT_LINE_LIMIT);
        if (line.size() > ARTICLE_LINE_WIDTH) line.resize(ARTICLE_LINE_WIDTH);
        record.lines[i] = std::move(line);
    }
}

[[noreturn]] void ArticleMissing() {
    display::ClearScreen();
    display::ResetTextMode();
    display::SetForeground(7);
    display::WriteText("Article Missing!");
    display::EndLine();
    ending::ExitProgram();
}

}  // namespace

ArticleRecord& LoadedArticle() {
    return loadedArticle;
}

uint8_t ArticleNumber(uint8_t section, uint8_t subItem) {
    return static_cast<uint8_t>(6 * section - 6 + subItem);
}

std::string ArticleMarker(uint8_t number) {
    return std::string(1, static_cast<char>(ARTICLE_MARKER_BYTE)) + "BOA" + std::to_string(number);
}

LookupResult LookUpArticle(std::FILE* file, uint8_t number, ArticleRecord& record, std::string& title,
                           std::string& author) {
    DosTextReader reader;
    reader.file = file;
    const std::string marker = ArticleMarker(number);
    for (;;) {
        const bool found = ReadTextLine(reader, TEXT_LINE_LIMIT) == marker;
        if (reader.failed) return LookupResult::READ_ERROR;
        // The end is tested once: a marker on the last line has no article.
        if (TextEnded(reader)) return reader.failed ? LookupResult::READ_ERROR : LookupResult::MISSING;
        if (found) break;
    }
    title = ReadTextLine(reader, TEXT_LINE_LIMIT);
    author = ReadTextLine(reader, TEXT_LINE_LIMIT);
    int count = 0;
    if (!ReadTextInteger(reader, count)) return LookupResult::BAD_COUNT;
    ReadLines(reader, count, record);
    return reader.failed ? LookupResult::READ_ERROR : LookupResult::LOADED;
}

void LoadArticle(uint8_t number) {
    int dosError = 0;
    std::FILE* file = pc::OpenDataFile(ARTICLE_FILE, dosError);
    if (!file) ending::RunTimeError(dosError, OPEN_LOCATION, ARTICLE_FILE);
    session::SessionState& session = session::Session();
    const LookupResult result = LookUpArticle(file, number, loadedArticle, session.title, session.author);
    std::fclose(file);
    switch (result) {
    case LookupResult::LOADED:
        return;
    case LookupResult::MISSING:
        ArticleMissing();
    case LookupResult::BAD_COUNT:
        ending::RunTimeError(ending::IO_INVALID_NUMERIC_FORMAT, COUNT_LOCATION, ARTICLE_FILE);
    case LookupResult::READ_ERROR:
        ending::RunTimeError(ending::IO_DISK_READ_ERROR, READ_LOCATION, ARTICLE_FILE);
    }
}

}  // namespace viewers
