// mkarticles -o GLIMMOX1.DAT SOURCE...
// Builds the magazine's article file from UTF-8 article sources. A SOURCE
// is one file or a folder, whose *.txt files are all read, in name order.
// Nothing is written unless every source passes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "article_file.h"
#include "article_source.h"
#include "pc/file_io.h"

namespace {

namespace fs = std::filesystem;

// In cells, which equal bytes here because the texts are already in code page 437.
constexpr int TITLE_FIELD_CELLS = 18;
constexpr int AUTHOR_FIELD_CELLS = 14;

struct Options {
    std::string output;
    std::vector<std::string> inputs;
};

// Returns false when the usage text should be shown: for an unknown option, no output or no input.
bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An -o in last place has no value, so it falls through to the next branch and is refused.
        // If -o is given twice, the last one counts.
        if (arg == "-o" && i + 1 < argc) {
            options.output = argv[++i];
        } else if (!arg.empty() && arg.front() == '-') {
            return false;
        } else {
            options.inputs.push_back(arg);
        }
    }
    return !options.output.empty() && !options.inputs.empty();
}

// Expands folders into their files and keeps the order of the inputs.
bool CollectSources(const std::vector<std::string>& inputs, std::vector<std::string>& files) {
    for (const std::string& input : inputs) {
        std::error_code ec;
        // A path that does not exist is no folder either, so it is passed on as a file and
        // reported when LoadSources tries to read it.
        if (!fs::is_directory(input, ec)) {
            files.push_back(input);
            continue;
        }
        std::vector<std::string> found;
        // Looks at the folder itself, not at its subfolders. If it cannot be opened, the iterator
        // equals the end, the loop is skipped and ec is reported below.
        for (const fs::directory_entry& entry : fs::directory_iterator(input, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".txt") {
                found.push_back(entry.path().string());
            }
        }
        if (ec) {
            std::fprintf(stderr, "mkarticles: %s: %s\n", input.c_str(), ec.message().c_str());
            return false;
        }
        // Folder iteration has no promised order. Sorting makes runs repeatable, including which
        // of several faulty sources is reported first.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return true;
}

// Longer texts are allowed (the reader lets them run on), but worth a look.
void NoteOverlongFields(const articles::ArticleSource& article) {
    if (static_cast<int>(article.title.size()) > TITLE_FIELD_CELLS) {
        std::printf("mkarticles: note: %s: title runs past its %d-cell field\n", article.file.c_str(),
                    TITLE_FIELD_CELLS);
    }
    if (static_cast<int>(article.author.size()) > AUTHOR_FIELD_CELLS) {
        std::printf("mkarticles: note: %s: author runs past its %d-cell field\n", article.file.c_str(),
                    AUTHOR_FIELD_CELLS);
    }
}

// Adds one article per file or stops at the first failure, so on success both lists have the same
// length.
bool LoadSources(const std::vector<std::string>& files, std::vector<articles::ArticleSource>& sources) {
    for (const std::string& file : files) {
        std::string text;
        if (!pc::ReadFileWhole(file, text)) {
            std::fprintf(stderr, "mkarticles: %s: cannot read the file\n", file.c_str());
            return false;
        }
        articles::ArticleSource article;
        articles::SourceProblem problem;
        if (!articles::ParseArticleSource(file, text, article, problem)) {
            std::fprintf(stderr, "mkarticles: %s\n", articles::DescribeProblem(problem).c_str());
            return false;
        }
        // Runs only for a source that passed; a note does not change the exit code.
        NoteOverlongFields(article);
        sources.push_back(std::move(article));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: mkarticles -o OUTPUT.DAT SOURCE-FILE-OR-FOLDER...\n");
        // Exit code 2 means wrong usage, 1 a failure while working.
        return 2;
    }
    std::vector<std::string> files;
    if (!CollectSources(options.inputs, files)) return 1;
    if (files.empty()) {
        std::fprintf(stderr, "mkarticles: no article sources found\n");
        return 1;
    }
    std::vector<articles::ArticleSource> sources;
    if (!LoadSources(files, sources)) return 1;
    std::string bytes;
    articles::SourceProblem problem;
    // The sources are moved from here and must not be read afterwards, which is why the closing
    // message counts the files instead.
    if (!articles::BuildArticleFile(std::move(sources), bytes, problem)) {
        std::fprintf(stderr, "mkarticles: %s\n", articles::DescribeProblem(problem).c_str());
        return 1;
    }
    // The output is opened only now, with the bytes complete, so a rejected source leaves an
    // existing output file alone.
    if (!pc::WriteFileWhole(options.output, bytes)) {
        std::fprintf(stderr, "mkarticles: cannot write %s\n", options.output.c_str());
        return 1;
    }
    std::printf("mkarticles: %zu articles, %zu bytes -> %s\n", files.size(), bytes.size(),
                options.output.c_str());
    return 0;
}
