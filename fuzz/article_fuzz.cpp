// The article lookup on any file contents and any article number.
#include <cstdint>
#include <cstdio>
#include <string>

#include "viewers/article_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static viewers::ArticleRecord record;
    std::string title, author;
    std::string contents(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::FILE* file = contents.empty() ? std::tmpfile() : fmemopen(contents.data(), contents.size(), "rb");
    if (!file) return 0;
    viewers::LookUpArticle(file, data[0], record, title, author);
    std::fclose(file);
    if (title.size() > 255 || author.size() > 255 || record.lineCount < 0 || record.lineCount > 400)
        __builtin_trap();
    for (const auto& line : record.lines)
        if (line.size() > 80) __builtin_trap();
    return 0;
}
