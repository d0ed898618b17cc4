// The article file as built, and the article tool's refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder macros have to be quoted strings, because each path is formed by the compiler joining
// adjacent literals.
const std::string BUILT_FILE = GLIMMOX_BUILD_DIR "/GLIMMOX1.DAT";
const std::string TOOL = GLIMMOX_BUILD_DIR "/tools/mkarticles";
const std::string SOURCES = GLIMMOX_SOURCE_DIR "/content/articles";

// Binary mode hands over CR LF and 0x1A exactly as stored. A file that cannot be opened comes back
// as an empty string, so the test of the built file asserts that it exists first.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    // Binary mode keeps each "\n" a single LF, so the fixtures hold the same bytes on every
    // platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// One article as laid out in the file: marker line, title, author, line count, then the text. The
// count is not kept; lines.size() stands for it, and it can be smaller when the file ends early.
struct Block {
    int number = 0;
    std::string title;
    std::string author;
    std::vector<std::string> lines;
};

// Splits at CR LF; fails the test on any CR or LF that is not part of one.
std::vector<std::string> SplitDosLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "text after the last CR LF";
        // EXPECT_NE only records the failure, so the loop has to be left by hand. Otherwise npos +
        // 2 would wrap round to 1 and the scan would start over near the front of the file.
        if (end == std::string::npos) break;
        const std::string line = bytes.substr(start, end - start);
        // CR LF pairs are already cut away here, so a CR or LF still in the line stood alone. 0x1A
        // is refused as well, since DOS takes it as the end of a text file.
        EXPECT_EQ(line.find_first_of("\r\n\x1A"), std::string::npos) << "stray control byte in: " << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

bool IsMarker(const std::string& line, int& number) {
    // A marker is the byte FE, "BOA" and a number, with nothing after it. Five bytes are the
    // minimum, which also guarantees that digits[0] exists below. The literal is split because
    // "\xFEB" would be read as one longer hex escape.
    if (line.size() < 5 || line.compare(0, 4,
                                        "\xFE"
                                        "BOA") != 0)
        return false;
    const std::string digits = line.substr(4);
    // Digits only, with no leading zero: BOA17 gives 17, while BOA07, BOA0 and "BOA5 inside" are
    // ordinary text. On a refusal the caller's number keeps its old value.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0') return false;
    number = std::stoi(digits);
    return true;
}

// Reads the blocks back as the magazine would, trusting each count, and
// checks that every block ends right where the next marker (or the file)
// begins.
std::vector<Block> ReadBlocks(const std::string& bytes) {
    const std::vector<std::string> lines = SplitDosLines(bytes);
    std::vector<Block> blocks;
    std::size_t i = 0;
    // IsMarker fills this in. The loop below skips whatever stands before the first marker, so the
    // file may open with text that belongs to no block.
    int number = 0;
    while (i < lines.size() && !IsMarker(lines[i], number)) ++i;
    while (i < lines.size()) {
        // This is where a wrong count shows: if the block before claimed too few lines or too
        // many, the line reached now is not a marker. The failure is recorded and reading goes on
        // with the old number.
        EXPECT_TRUE(IsMarker(lines[i], number)) << "line " << i + 1 << " should start a block";
        // A block needs four header lines, so lines[i + 3] must exist before title, author and
        // count are read.
        if (i + 3 >= lines.size()) {
            ADD_FAILURE() << "block " << number << " is cut short";
            break;
        }
        Block block{number, lines[i + 1], lines[i + 2], {}};
        const int count = std::stoi(lines[i + 3]);
        // Turning the count back into text catches forms that stoi lets pass, such as "012" or "12
        // " with a trailing blank.
        EXPECT_EQ(lines[i + 3], std::to_string(count));
        i += 4;
        EXPECT_LE(i + count, lines.size()) << "block " << number << " claims more lines than follow";
        // The second bound is needed because the EXPECT_LE above does not stop the function; a
        // count that is too large would otherwise read past the end of lines.
        for (int k = 0; k < count && i < lines.size(); ++k, ++i) block.lines.push_back(lines[i]);
        blocks.push_back(block);
    }
    return blocks;
}

TEST(ArticleFileTest, HoldsTheTwelveArticlesInWellFormedBlocks) {
    ASSERT_TRUE(fs::exists(BUILT_FILE)) << BUILT_FILE;
    const std::vector<Block> blocks = ReadBlocks(ReadFile(BUILT_FILE));
    std::set<int> numbers;
    std::size_t longest = 0;
    for (const Block& block : blocks) {
        // insert reports false in .second when the number is already in the set, so a duplicate is
        // caught here; the set comparison after the loop could not see it.
        EXPECT_TRUE(numbers.insert(block.number).second) << "article " << block.number << " twice";
        EXPECT_GE(block.lines.size(), 12u) << "article " << block.number;
        EXPECT_LE(block.lines.size(), 400u) << "article " << block.number;
        EXPECT_FALSE(block.title.empty()) << "article " << block.number;
        EXPECT_FALSE(block.author.empty()) << "article " << block.number;
        for (const std::string& line : block.lines) {
            // Code page 437 uses one byte for each character, so the byte length is also the width
            // on an 80-column screen.
            EXPECT_LE(line.size(), 80u) << "article " << block.number << ": " << line;
        }
        longest = std::max(longest, block.lines.size());
    }
    // Comparing whole sets fails on a missing article and on an extra one alike; a 2, 4, 5, 6 or
    // 12 in the file would be an error.
    EXPECT_EQ(numbers, (std::set<int>{1, 3, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17}));
    // The gauge's product passes 16 bits only beyond line 327.
    EXPECT_GT(longest, 327u);
}

// number -> the `menu:` text of its source.
std::map<int, std::string> MenuTexts() {
    std::map<int, std::string> menus;
    for (const fs::directory_entry& entry : fs::directory_iterator(SOURCES)) {
        if (entry.path().extension() != ".txt") continue;
        std::istringstream text(ReadFile(entry.path()));
        std::string line;
        int number = 0;
        std::string menu;
        // Reading stops at the "---" separator, so a text line that happens to begin with
        // "number:" or "menu:" cannot overwrite the header's value.
        while (std::getline(text, line) && line != "---") {
            if (line.rfind("number:", 0) == 0) number = std::stoi(line.substr(7));
            // The search starts at index 5, just after "menu:", and skips blanks: for "menu:
            // coders notes" it finds index 6. A menu: line with nothing but blanks after it makes
            // substr throw, which fails the test.
            if (line.rfind("menu:", 0) == 0) menu = line.substr(line.find_first_not_of(' ', 5));
        }
        // A source with no number: line lands under key 0, and one with no menu: line gets an
        // empty text, which the length comparison then reports.
        menus[number] = menu;
    }
    return menus;
}

TEST(ArticleFileTest, MenuTextsFitTheirSubmenuEntries) {
    const std::map<int, std::string> menus = MenuTexts();
    EXPECT_EQ(menus.at(1), "introduction");
    EXPECT_EQ(menus.at(3), "coders notes");
    // Lengths are exact, not upper limits: the text for article 13 must have 3 characters, neither
    // more nor fewer. Articles 1 and 3 are compared word for word above instead.
    const std::map<int, std::size_t> lengths = {{7, 13}, {8, 8},  {9, 12}, {10, 11}, {11, 13},
                                                {13, 3}, {14, 5}, {15, 6}, {16, 7},  {17, 8}};
    for (const auto& [number, length] : lengths) {
        ASSERT_TRUE(menus.count(number)) << "no source for article " << number;
        const std::string& menu = menus.at(number);
        EXPECT_EQ(menu.size(), length) << "article " << number << ": \"" << menu << "\"";
        for (char ch : menu) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << "article " << number << ": " << menu;
    }
}

struct ToolRun {
    // Stays -1 when the tool could not be started, and is set to -1 again when it did not exit
    // normally, so 0 can only mean a clean exit.
    int status = -1;
    std::string output;
};

ToolRun RunTool(const std::string& arguments) {
    ToolRun run;
    // The command goes through the shell, which splits the arguments at blanks. 2>&1 folds the
    // error messages into the same pipe, so output holds all that the tool printed.
    FILE* pipe = popen((TOOL + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int raw = pclose(pipe);
    // pclose returns a raw wait status, not the exit code; WEXITSTATUS has a meaning only when
    // WIFEXITED is true.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A header for article `number` and `count` text lines "line 1", ...
std::string Source(int number, int count, const std::string& title = "fixture") {
    std::string text = "number: " + std::to_string(number) + "\ntitle: " + title + "\nauthor: tester\n---\n";
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// Replaces text line k (1-based; source line 4 + k).
std::string WithLine(std::string source, int k, const std::string& line) {
    const std::string old = "line " + std::to_string(k) + "\n";
    source.replace(source.find(old), old.size(), line + "\n");
    return source;
}

class MkarticlesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(TOOL)) << TOOL;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep apart tests that run at the same time in separate
        // processes.
        dir = fs::temp_directory_path() / ("mkarticles_" + std::to_string(getpid()) + "_" + info->name());
        // A folder left by an earlier run with the same process id would add its files to the
        // folder scan, so it is cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Put(const std::string& name, const std::string& text) {
        WriteFile(dir / name, text);
        return (dir / name).string();
    }

    fs::path dir;
};

TEST_F(MkarticlesTest, ConvertsToCodePage437WithDosLineEnds) {
    const std::string eighty(80, '=');
    // The article has the smallest allowed number of lines, and its last line has the full 80
    // characters. The marker text in its first line does not start the line, so it has to come
    // through as plain text.
    Put("a.txt", WithLine(WithLine(Source(5, 12, "héllo ░▒▓"), 1, "£ü█ ■BOA5 inside"), 12, eighty));
    Put("README.md", "not an article, ignored by the folder scan\n");
    const std::string out = (dir / "OUT.DAT").string();
    const ToolRun run = RunTool("-o " + out + " " + dir.string());
    ASSERT_EQ(run.status, 0) << run.output;

    const std::string bytes = ReadFile(out);
    // Worked bytes: é becomes 82, the three shades B0 B1 B2, £ 9C, ü 81, the full block DB and the
    // small square FE. The count line says 12, the number of text lines alone.
    std::string expected =
        "\xFE"
        "BOA5\r\nh\x82llo \xB0\xB1\xB2\r\ntester\r\n12\r\n\x9C\x81\xDB \xFE"
        "BOA5 inside\r\n";
    for (int i = 2; i <= 11; ++i) expected += "line " + std::to_string(i) + "\r\n";
    expected += eighty + "\r\n";
    // The search includes the CR LF so that it finds the real marker and not "BOA5 inside". Text
    // may come before the block, but the comparison runs to the end of the file, so nothing may
    // follow it.
    const std::size_t block = bytes.find(
        "\xFE"
        "BOA5\r\n");
    ASSERT_NE(block, std::string::npos);
    EXPECT_EQ(bytes.substr(block), expected);
    EXPECT_EQ(ReadBlocks(bytes).size(), 1u);
}

TEST_F(MkarticlesTest, AcceptsArticlesOfTwelveAndOfFourHundredLines) {
    const std::string shortest = Put("a.txt", Source(1, 12));
    const std::string longest = Put("b.txt", Source(2, 400));
    const std::string out = (dir / "OUT.DAT").string();
    const ToolRun run = RunTool("-o " + out + " " + shortest + " " + longest);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<Block> blocks = ReadBlocks(ReadFile(out));
    ASSERT_EQ(blocks.size(), 2u);
    // Blocks are expected in the order in which the sources were named on the command line.
    EXPECT_EQ(blocks[0].lines.size(), 12u);
    EXPECT_EQ(blocks[1].lines.size(), 400u);
    EXPECT_EQ(blocks[1].lines.back(), "line 400");
}

struct BadSource {
    const char* name;
    std::string text;
    int line;               // the source line the message must name
    const char* complaint;  // a word of the message
};

TEST_F(MkarticlesTest, RefusesBadSourcesNamingFileAndLine) {
    const BadSource cases[] = {
        {"curly quote", WithLine(Source(7, 20), 2, "it\u2019s"), 6, "code page 437"},
        {"em dash", WithLine(Source(7, 20), 5, "a \u2014 b"), 9, "code page 437"},
        {"81-character line", WithLine(Source(7, 20), 3, std::string(81, 'x')), 7, "81"},
        {"11 lines", Source(7, 11), 4, "11"},
        {"401 lines", Source(7, 401), 405, "400"},
        {"note that becomes CR", WithLine(Source(7, 20), 1, "la \u266A la"), 5, "CR"},
        {"arrow that becomes Ctrl-Z", WithLine(Source(7, 20), 1, "a \u2192 b"), 5, "Ctrl-Z"},
        {"dot that becomes a beep", WithLine(Source(7, 20), 1, "\u2022 item"), 5, "beep"},
        {"tab", WithLine(Source(7, 20), 1, "a\tb"), 5, "tab"},
        {"malformed UTF-8", WithLine(Source(7, 20), 1, "a\xC3"), 5, "UTF-8"},
        {"line that reads as a marker", WithLine(Source(7, 20), 4, "\u25A0BOA9"), 8, "marker"},
        {"title that reads as a marker", Source(7, 20, "\u25A0BOA7"), 2, "marker"},
        {"number 0", "number: 0\ntitle: t\nauthor: a\n---\n" + std::string(12, '\n'), 1, "number"},
        {"no separator", "number: 7\ntitle: t\nauthor: a\n", 0, "---"},
    };
    const std::string out = (dir / "OUT.DAT").string();
    for (const BadSource& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Put("bad.txt", c.text);
        const ToolRun run = RunTool("-o " + out + " " + file);
        EXPECT_NE(run.status, 0);
        const std::string where = c.line > 0 ? file + ":" + std::to_string(c.line) + ":" : file + ":";
        EXPECT_NE(run.output.find(where), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.complaint), std::string::npos) << run.output;
        // The output path is shared and not cleared between cases, so a file written by one case
        // also makes the later ones fail.
        EXPECT_FALSE(fs::exists(out)) << "nothing may be written when a source is refused";
    }
}

TEST_F(MkarticlesTest, RefusesTwoArticlesWithOneNumber) {
    const std::string first = Put("a.txt", Source(9, 12));
    const std::string good = Put("b.txt", Source(10, 12));
    const std::string second = Put("c.txt", Source(9, 12));
    const std::string out = (dir / "OUT.DAT").string();
    const ToolRun run = RunTool("-o " + out + " " + first + " " + good + " " + second);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(second + ":1:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(first), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
