#include "export/issue_content.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "assets/gallery_sizes.h"
#include "menus/menu_tables.h"
#include "pc/host.h"
#include "viewers/article_file.h"
#include "viewers/gallery_viewer.h"

namespace exports {
namespace {

constexpr const char* MODULE_FILE = "GLIMMOX1.S3M";

std::string CannotOpen(const std::string& name, int dosError) {
    const std::string note = pc::LastFileNote();
    return "cannot read " + name + ": " + (note.empty() ? "DOS error " + std::to_string(dosError) : note);
}

bool ReadAll(std::FILE* file, std::string& bytes) {
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    return !std::ferror(file);
}

bool ReadStore(std::string& store, std::string& error) {
    int dosError = 0;
    std::string name;
    std::FILE* file = pc::OpenGalleryStore(dosError, name);
    if (!file) {
        error = CannotOpen(name, dosError);
        return false;
    }
    std::string bytes;
    const bool read = ReadAll(file, bytes);
    const int readErrno = errno;
    std::fclose(file);
    if (!read || bytes.size() < static_cast<std::size_t>(assets::GALLERY_STORE_BYTES)) {
        error = "cannot read the gallery from " + name + ": " +
                (read ? "the file is shorter than the store" : std::strerror(readErrno));
        return false;
    }
    store = bytes.substr(bytes.size() - assets::GALLERY_STORE_BYTES);
    return true;
}

void AddPieces(const menus::MenuDefinition& menu, const std::string& store, IssueContent& content) {
    for (int k = 0; k < menu.itemCount; ++k) {
        const menus::MenuItem& item = menu.items[static_cast<std::size_t>(k)];
        if (item.action != menus::ItemAction::SHOW_SCREEN) continue;
        GalleryPiece piece;
        piece.screen = item.screen;
        const std::string shortText(item.shortText);
        piece.name = NamePart(shortText.substr(0, shortText.find('.')));
        piece.title = std::string(item.title);
        piece.credit = std::string(item.credit);
        const int32_t size = assets::ScreenSizeTable[item.screen - 1];
        const std::size_t start = assets::GALLERY_STORE_BYTES - viewers::GalleryOffsetFromEnd(item.screen);
        piece.cells = store.substr(start, static_cast<std::size_t>(size));
        piece.rows = size / viewers::ROW_BYTES;
        content.gallery.push_back(std::move(piece));
    }
}

bool LoadArticleText(const menus::MenuDefinition& menu, int k, ArticleText& text, std::string& error) {
    const uint8_t number = viewers::ArticleNumber(menu.sectionNumber, static_cast<uint8_t>(k + 1));
    int dosError = 0;
    std::FILE* file = pc::OpenDataFile(viewers::ARTICLE_FILE, dosError);
    if (!file) {
        error = CannotOpen(viewers::ARTICLE_FILE, dosError);
        return false;
    }
    viewers::ArticleRecord record;
    const auto result = viewers::LookUpArticle(file, number, record, text.title, text.author);
    std::fclose(file);
    const std::string where =
        std::string(viewers::ARTICLE_FILE) + ", article " + std::to_string(number) + ": ";
    if (result == viewers::LookupResult::MISSING) error = where + "not found";
    if (result == viewers::LookupResult::BAD_COUNT) error = where + "its line count is not a number";
    if (result == viewers::LookupResult::READ_ERROR) error = where + "read error";
    if (result != viewers::LookupResult::LOADED) return false;
    text.number = number;
    const int count = std::min<int>(std::max<int>(record.lineCount, 0), viewers::MAX_ARTICLE_LINES);
    for (int i = 1; i <= count; ++i) text.lines.push_back(record.lines[static_cast<std::size_t>(i)]);
    return true;
}

bool AddArticles(const menus::MenuDefinition& menu, IssueContent& content, std::string& error) {
    const menus::MenuItem& parent = menus::MAIN_MENU.items[menu.sectionNumber - 1u];
    for (int k = 0; k < menu.itemCount; ++k) {
        const menus::MenuItem& item = menu.items[static_cast<std::size_t>(k)];
        if (item.action != menus::ItemAction::READ_ARTICLE) continue;
        ArticleText text;
        text.section = std::string(parent.shortText);
        text.item = std::string(item.shortText);
        if (!LoadArticleText(menu, k, text, error)) return false;
        content.articles.push_back(std::move(text));
    }
    return true;
}

bool ReadModule(std::string& module, std::string& error) {
    int dosError = 0;
    std::FILE* file = pc::OpenDataFile(MODULE_FILE, dosError);
    if (!file) {
        error = CannotOpen(MODULE_FILE, dosError);
        return false;
    }
    const bool read = ReadAll(file, module);
    std::fclose(file);
    if (!read) error = std::string("cannot read ") + MODULE_FILE;
    return read;
}

}  // namespace

std::string NamePart(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        const bool upper = c >= 'A' && c <= 'Z';
        if (keep || upper)
            out += upper ? static_cast<char>(c - 'A' + 'a') : c;
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

bool LoadIssueContent(IssueContent& content, std::string& error) {
    std::string store;
    if (!ReadStore(store, error)) return false;
    for (const menus::MenuDefinition* menu :
         {&menus::TOP_TEN_PAGE_1, &menus::TOP_TEN_PAGE_2, &menus::INTRODUCTION_MENU})
        AddPieces(*menu, store, content);
    for (const menus::MenuDefinition* menu :
         {&menus::INTRODUCTION_MENU, &menus::ARTICLES_MENU, &menus::REVIEWS_MENU})
        if (!AddArticles(*menu, content, error)) return false;
    return ReadModule(content.module, error);
}

}  // namespace exports
