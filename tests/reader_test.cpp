// The article reader, end to end, on the built article file and on article
// files made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "support/run_glimmox.h"
#include "viewers/article_file.h"

using namespace testing_support;

namespace {

constexpr uint8_t BAR = 180, DOUBLE_BAR = 181, DOT_RIGHT = 182, CROSSED = 183, DOT_LEFT = 184;

// An article file with one block per (number, line count).
std::string ArticleFile(std::initializer_list<std::pair<int, int>> blocks) {
    std::string file = "fixture\r\n";
    for (auto [number, count] : blocks) {
        file +=
            "\xFE"
            "BOA" +
            std::to_string(number) + "\r\ntitle " + std::to_string(number) + "\r\nwriter\r\n" +
            std::to_string(count) + "\r\n";
        for (int i = 1; i <= count; ++i)
            file += "a" + std::to_string(number) + " line " + std::to_string(i) + "\r\n";
    }
    return file;
}

// Runs with its own GLIMMOX1.DAT in the working directory.
RunResult RunWithArticles(const std::string& articles, const std::string& keys) {
    static int n = 0;
    const std::string dir = MakeTempDir("articles" + std::to_string(++n));
    WriteFile(dir + "/GLIMMOX1.DAT", articles);
    RunResult r = RunGlimmox({"--keys=n," + keys}, dir);
    std::filesystem::remove_all(dir);
    return r;
}

std::string Row(const Dump& d, int row) {
    std::string text = d.Chars(1, row, 80);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string Gauge(const Dump& d) {
    return d.Chars(68, 22, 8);
}

std::string G(std::initializer_list<uint8_t> cells) {
    std::string s(cells.begin(), cells.end());
    s.resize(8, ' ');
    return s;
}

const std::string GROUP = G({DOT_RIGHT, CROSSED, CROSSED, DOT_LEFT}).substr(0, 4);

// Opens the introduction's first entry (article 1).
const char* OPEN_ARTICLE_1 = "Enter,Enter";

TEST(Reader, OpensTheArticleWithItsFrameTextAndGauge) {
    const RunResult r = RunWithArticles(ArticleFile({{1, 60}}), OPEN_ARTICLE_1);
    ASSERT_EQ(r.dump.end, "keys");
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(Row(r.dump, 8 + j), "a1 line " + std::to_string(j));
    EXPECT_EQ(r.dump.Chars(11, 22, 7), "title 1");
    EXPECT_EQ(r.dump.Attr(11, 22) & 0x0F, 1);
    EXPECT_EQ(r.dump.Chars(43, 22, 6), "writer");
    EXPECT_EQ(r.dump.Attr(12, 9) & 0x0F, 7);        // the reveal writes in colour 7
    EXPECT_EQ(Gauge(r.dump), std::string(8, ' '));  // 20 per cent lies in a gap
    EXPECT_EQ(r.dump.Dac(1), (std::vector<uint8_t>{42, 42, 42}));
    // Glows, the two wipes, the reveal, the glow up.
    std::vector<int> expected;
    for (auto [count, ms] : {std::pair{22, 5}, {42, 5}, {80, 0}, {80, 2}, {12, 10}, {42, 5}})
        expected.insert(expected.end(), count, ms);
    auto lastKey =
        std::find_if(r.trace.rbegin(), r.trace.rend(), [](const TraceEvent& e) { return e.kind == "key"; });
    EXPECT_EQ(Waits(std::vector<TraceEvent>(lastKey.base(), r.trace.end())), expected);
}

TEST(Reader, KeysMoveTheWindowWithClamping) {
    struct Case {
        int lines;
        const char* keys;
        int lastLine;
        std::string gauge;
    };
    const std::vector<Case> cases = {
        {60, "Down", 13, G({' ', DOUBLE_BAR})},                     // 21 per cent: two strokes
        {60, "End", 60, GROUP + GROUP},                             // 100
        {60, "End,Home", 12, GROUP + GROUP},                        // 20: the field keeps the last strokes
        {25, "Down*8,PgDn", 25, GROUP + GROUP},                     // from 20, PgDn stops at 25
        {25, "Down*8,PgUp", 12, G({' ', DOUBLE_BAR, DOUBLE_BAR})},  // from 20, PgUp stops at 12: 48
        {400, "Down", 13, std::string(8, ' ')},                     // 3 per cent shows nothing
        {400, "End", 400, GROUP + GROUP},
        {400, "End,PgUp", 389, GROUP + G({' ', DOUBLE_BAR, DOUBLE_BAR}).substr(0, 4)},  // 97
        {400, "PgDn*30", 342,
         GROUP + G({' ', DOUBLE_BAR, BAR}).substr(0, 4)},  // 85: the product passes 32,767
        {12, "Down,End,PgDn", 12, GROUP + GROUP},
        {60, "P,P,H", 13, G({' ', DOUBLE_BAR})},  // letters with the arrows' codes
        {60, "Enter,a,Left,Right,F1", 12, std::string(8, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines: " + c.keys);
        const RunResult r =
            RunWithArticles(ArticleFile({{1, c.lines}}), std::string(OPEN_ARTICLE_1) + "," + c.keys);
        ASSERT_EQ(r.dump.end, "keys");
        for (int j = 0; j < 12; ++j)
            EXPECT_EQ(Row(r.dump, 20 - j), "a1 line " + std::to_string(c.lastLine - j)) << "row " << 20 - j;
        EXPECT_EQ(Gauge(r.dump), c.gauge);
    }
}

TEST(Reader, ShortArticlesShowBlankRowsAndStayPut) {
    // A long article first, so stale slots would show if the reader used them.
    const std::string file = ArticleFile({{1, 50}, {3, 5}});
    const RunResult r = RunWithArticles(file, "Enter,Enter,Esc,Up,Enter,End,Down,PgDn");
    ASSERT_EQ(r.dump.end, "keys");
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(Row(r.dump, 8 + j), "a3 line " + std::to_string(j));
    for (int row = 14; row <= 20; ++row) EXPECT_EQ(Row(r.dump, row), "") << row;
    EXPECT_EQ(Gauge(r.dump), GROUP + GROUP);
    const RunResult empty = RunWithArticles(ArticleFile({{1, 0}}), "Enter,Enter,End,Down");
    EXPECT_EQ(empty.dump.end, "keys");
    EXPECT_EQ(Gauge(empty.dump), GROUP + GROUP);
}

TEST(Reader, EscRebuildsTheSubmenuWithTheItemWhite) {
    const RunResult r = RunWithArticles(ArticleFile({{1, 30}, {3, 40}}), "Enter,Up,Enter,Esc");
    ASSERT_EQ(r.dump.end, "keys") << "the submenu stays open";
    EXPECT_EQ(r.dump.Chars(60, 17, 12), "coders notes");
    EXPECT_EQ(r.dump.Attr(60, 17) & 0x0F, 2);
    EXPECT_EQ(r.dump.Attr(60, 15) & 0x0F, 1);
    EXPECT_EQ(r.dump.Chars(55, 12, 26), "i n t r o d u c t i o n   ");
    EXPECT_EQ(r.dump.Dac(2), (std::vector<uint8_t>{63, 63, 63}));
    auto lastKey =
        std::find_if(r.trace.rbegin(), r.trace.rend(), [](const TraceEvent& e) { return e.kind == "key"; });
    std::vector<int> expected(64, 1);
    expected.insert(expected.end(), 64, 1);
    expected.insert(expected.end(), 26, 2);
    EXPECT_EQ(Waits(std::vector<TraceEvent>(lastKey.base(), r.trace.end())), expected);
}

TEST(Reader, BuiltArticlesOpenFromEveryEntry) {
    for (const char* path : {"Enter,Enter", "Enter,Down,Down,Enter", "Down,Enter,Enter",
                             "Down,Enter,Up,Enter", "Down*2,Enter,Enter", "Down*2,Enter,Up,Enter"}) {
        SCOPED_TRACE(path);
        const RunResult r = RunGlimmox({std::string("--keys=n,") + path});
        EXPECT_EQ(r.dump.end, "keys");
        EXPECT_NE(r.dump.Char(11, 22), ' ') << "a title is shown";
        EXPECT_NE(Row(r.dump, 9) + Row(r.dump, 10) + Row(r.dump, 11), "");
    }
}

TEST(Reader, MissingArticleEndsTheProgramPolitely) {
    const RunResult r = RunWithArticles(ArticleFile({{3, 20}}), "Enter,Enter");
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.dump.end, "exit");
    EXPECT_EQ(Row(r.dump, 1), "Article Missing!");
    EXPECT_EQ(r.dump.cellWidth, 9);
    EXPECT_EQ(r.dump.cursorRow, 2);
}

TEST(Reader, FileErrorsEndWithTheRuntimeErrorReport) {
    const RunResult bad = RunWithArticles(
        "\xFE"
        "BOA1\r\nt\r\na\r\ntwelve\r\n",
        "Enter,Enter");
    EXPECT_EQ(bad.exitStatus, 106);
    bool shown = false;
    for (const auto& row : bad.dump.text) shown = shown || row.rfind("Runtime error 106 at ", 0) == 0;
    EXPECT_TRUE(shown);
    EXPECT_NE(bad.err.find("GLIMMOX1.DAT"), std::string::npos);

    // Without an article file anywhere: a copy of the program in an empty folder.
    const std::string dir = MakeTempDir("noarticles");
    std::filesystem::copy_file(ProgramPath(), dir + "/glimmox");
    const RunResult missing = RunGlimmox({"--keys=n,Enter,Enter"}, dir, {}, dir + "/glimmox");
    EXPECT_EQ(missing.exitStatus, 2);
    shown = false;
    for (const auto& row : missing.dump.text) {
        if (row.rfind("Runtime error 002 at ", 0) == 0) {
            shown = true;
            EXPECT_TRUE(
                std::regex_search(row, std::regex("^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
                << row;
        }
    }
    EXPECT_TRUE(shown);
    std::filesystem::remove_all(dir);
}

}  // namespace
