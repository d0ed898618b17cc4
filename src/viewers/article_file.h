// The article file GLIMMOX1.DAT: DOS text lines in marked blocks, and the
// record one article at a time is loaded into.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace viewers {

constexpr const char* ARTICLE_FILE = "GLIMMOX1.DAT";
constexpr int MAX_ARTICLE_LINES = 400;
constexpr int ARTICLE_LINE_WIDTH = 80;
constexpr int TEXT_LINE_LIMIT = 255;
constexpr uint8_t ARTICLE_MARKER_BYTE = 254;

struct ArticleRecord {
    int16_t lineCount = 0;
    std::array<std::string, MAX_ARTICLE_LINES + 1> lines{};  // slots 1-400; 0 unused
};

ArticleRecord& LoadedArticle();

uint8_t ArticleNumber(uint8_t section, uint8_t subItem);

// The marker line of an article: byte 254, "BOA", the number in decimal.
std::string ArticleMarker(uint8_t number);

// Loads article `number` into LoadedArticle() and the session's title and
// author. A missing article ends the program with "Article Missing!"; a
// file error ends it with the I/O error report.
void LoadArticle(uint8_t number);

// What one lookup found, for callers that handle the outcome themselves.
enum class LookupResult { LOADED, MISSING, BAD_COUNT, READ_ERROR };

// The lookup on an open article file, read once from its start; touches
// only the record and the two strings.
LookupResult LookUpArticle(std::FILE* file, uint8_t number, ArticleRecord& record, std::string& title,
                           std::string& author);

}  // namespace viewers
