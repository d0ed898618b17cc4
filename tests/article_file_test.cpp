// The article lookup on small article files made here.
#include "viewers/article_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace viewers;

namespace {

// Split in two because a hex escape takes in each hex digit that follows, and B is one.
const std::string M =
    "\xFE"
    "BOA";  // marker prefix

// Title and author start with known old values, so a test can tell a field that was left alone
// from one that was read as empty.
struct Lookup {
    LookupResult result;
    ArticleRecord record;
    std::string title = "old title", author = "old author";
};

// Runs one lookup over bytes held in memory. Passing the record of an earlier lookup as start
// shows which slots the new one overwrites.
Lookup Find(const std::string& bytes, uint8_t number, ArticleRecord start = {}) {
    Lookup out{LookupResult::MISSING, std::move(start)};
    // The stream reads straight from bytes, which therefore must outlive it; read mode is what
    // makes the const_cast acceptable.
    std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    // POSIX lets fmemopen fail for a size of zero, so empty content gets an empty temporary file
    // instead.
    if (bytes.empty()) file = std::tmpfile();
    out.result = LookUpArticle(file, number, out.record, out.title, out.author);
    std::fclose(file);
    return out;
}

// The count written in the header and the number of lines that follow are separate, so a block can
// promise more text than it holds.
std::string Block(int number, const std::string& title, int count, int lines,
                  const std::string& prefix = "line ") {
    std::string b =
        M + std::to_string(number) + "\r\n" + title + "\r\nauthor\r\n" + std::to_string(count) + "\r\n";
    for (int i = 1; i <= lines; ++i) b += prefix + std::to_string(i) + "\r\n";
    return b;
}

TEST(ArticleFile, NumbersAndMarkers) {
    // The pairs fit 6 * (section - 1) + entry: section 2, entry 3 gives 6 + 3 = 9. Section 50,
    // entry 1 gives 295, which wraps to 39 in eight bits.
    EXPECT_EQ(ArticleNumber(2, 3), 9);
    EXPECT_EQ(ArticleNumber(1, 1), 1);
    EXPECT_EQ(ArticleNumber(3, 5), 17);
    EXPECT_EQ(ArticleNumber(50, 1), static_cast<uint8_t>(295));  // 8-bit arithmetic
    EXPECT_EQ(ArticleMarker(7),
              "\xFE"
              "BOA7");
    EXPECT_EQ(ArticleMarker(13),
              "\xFE"
              "BOA13");
}

TEST(ArticleFile, OnlyTheExactMarkerLineCounts) {
    struct Case {
        std::string file;
        LookupResult expected;
    };
    // The marker must equal a whole line, so a leading zero, a trailing blank or other letter case
    // misses. The LF-only file is one single line, since lines end at CR. A marker with nothing
    // after it does not count either, while in the Ctrl-Z case a title follows, and the author
    // then reads empty and the count as 0.
    const std::vector<Case> cases = {
        {"junk before\r\n" + Block(7, "t", 12, 12) + "junk after\r\n", LookupResult::LOADED},
        {M + "07\r\nt\r\na\r\n12\r\n" + std::string(40, 'x'), LookupResult::MISSING},
        {M + "7 \r\nt\r\na\r\n12\r\n" + std::string(40, 'x'), LookupResult::MISSING},
        {"\xFE"
         "boa7\r\nt\r\na\r\n12\r\n" +
             std::string(40, 'x'),
         LookupResult::MISSING},
        {"BOA7\r\nt\r\na\r\n12\r\n" + std::string(40, 'x'), LookupResult::MISSING},
        {"text\r\n" + M + "7\r\n", LookupResult::MISSING},  // a marker on the last line
        {"text\r\n" + M + "7", LookupResult::MISSING},
        {"", LookupResult::MISSING},
        {M + "7\nt\na\n12\n" + std::string(40, 'x') + "\n", LookupResult::MISSING},  // LF-only lines
        {M + "7\r\nt\r\n\x1A" + "a\r\n12\r\n", LookupResult::LOADED},  // Ctrl-Z: the rest reads empty
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Find(cases[i].file, 7).result, cases[i].expected) << "case " << i;
}

TEST(ArticleFile, FirstBlockWinsAndMarkersInsideTextStartAnArticle) {
    const auto twice = Find(Block(8, "first", 12, 12) + Block(8, "second", 12, 12), 8);
    EXPECT_EQ(twice.title, "first");
    const auto inside =
        Find(Block(3, "three", 14, 12) + M + "9\r\ninner\r\nauth\r\n12\r\n" + Block(9, "real", 12, 12), 9);
    EXPECT_EQ(inside.result, LookupResult::LOADED);
    EXPECT_EQ(inside.title, "inner");
}

TEST(ArticleFile, LinesAreCutAndLineEndsFollowTheDosRules) {
    const std::string longTitle(300, 'T');
    // The count says 12 but only three lines follow. A lone LF stays inside its line; after CR LF
    // LF, the first LF belongs to the line end and the second opens the next line.
    const std::string text = M + "1\r\n" + longTitle + "\r\nauthor\r\n12\r\n" + std::string(100, 'x') +
                             "\r\nhas\nlf inside\r\n\n" + "after cr lf lf\r\n";
    const auto a = Find(text, 1);
    ASSERT_EQ(a.result, LookupResult::LOADED);
    EXPECT_EQ(a.title, std::string(255, 'T'));
    EXPECT_EQ(a.record.lines[1], std::string(80, 'x'));
    EXPECT_EQ(a.record.lines[2], "has\nlf inside");
    EXPECT_EQ(a.record.lines[3], "\nafter cr lf lf");
    EXPECT_EQ(a.record.lines[4], "");  // the file ended: empty slots
}

TEST(ArticleFile, CountRule) {
    struct Case {
        std::string countText;
        LookupResult result;
        int lineCount;
    };
    // Blanks and empty lines before the number are skipped, and a blank ends it, so the words
    // after 25 do no harm while the x in 12x spoils the run. 100000 is first saturated to 32767
    // and then limited to 400.
    const std::vector<Case> cases = {
        {"  25 and further words", LookupResult::LOADED, 25},
        {"\r\n\r\n\t 12", LookupResult::LOADED, 12},
        {"+13", LookupResult::LOADED, 13},
        {"-5", LookupResult::LOADED, 0},        // a negative count loads nothing
        {"100000", LookupResult::LOADED, 400},  // the record holds 400
        {"401", LookupResult::LOADED, 400},
        {"0", LookupResult::LOADED, 0},
        {"abc", LookupResult::BAD_COUNT, 0},
        {"12x", LookupResult::BAD_COUNT, 0},
        {"-", LookupResult::BAD_COUNT, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.countText);
        std::string file = M + "5\r\ntitle\r\nauthor\r\n" + c.countText + "\r\n";
        // 420 lines are more than the record holds, so for the counts 401 and 100000 it is the
        // limit of 400 that ends the loading, not the end of the file.
        for (int i = 1; i <= 420; ++i) file += "text " + std::to_string(i) + "\r\n";
        const auto a = Find(file, 5);
        EXPECT_EQ(a.result, c.result);
        if (c.result != LookupResult::LOADED) continue;
        EXPECT_EQ(a.record.lineCount, c.lineCount);
        if (c.lineCount > 0) {
            EXPECT_EQ(a.record.lines[1], "text 1");
            EXPECT_EQ(a.record.lines[c.lineCount], "text " + std::to_string(c.lineCount));
        }
    }
}

TEST(ArticleFile, FileEndingInsideABlockReadsEmptyFields) {
    // The title has no line end and is still kept whole. The text is over by then, so the author
    // is empty and the missing count reads as 0, not as a bad count.
    const auto a = Find(M + "4\r\nonly a title", 4);
    EXPECT_EQ(a.result, LookupResult::LOADED);
    EXPECT_EQ(a.title, "only a title");
    EXPECT_EQ(a.author, "");
    EXPECT_EQ(a.record.lineCount, 0);
}

TEST(ArticleFile, AShorterArticleLeavesTheOlderOnesLaterSlots) {
    const std::string file = Block(1, "long", 50, 50, "old ") + Block(3, "short", 30, 30, "new ");
    auto first = Find(file, 1);
    // Starts from the first article's record. Slots 1 to 30 are overwritten and 31 to 50 keep the
    // old text, so lineCount alone tells where the current article ends.
    const auto second = Find(file, 3, first.record);
    EXPECT_EQ(second.record.lineCount, 30);
    EXPECT_EQ(second.record.lines[30], "new 30");
    EXPECT_EQ(second.record.lines[31], "old 31");
    EXPECT_EQ(second.record.lines[50], "old 50");
}

TEST(ArticleFile, AMissingArticleTouchesNothing) {
    const auto a = Find(Block(1, "x", 12, 12), 2);
    EXPECT_EQ(a.result, LookupResult::MISSING);
    EXPECT_EQ(a.title, "old title");
    EXPECT_EQ(a.author, "old author");
}

// A file another program appends to while the lookup reads it: the text
// ends where the reader first found its end, and nothing is read after.
struct GrowingFile {
    std::string first, growth;
    std::size_t at = 0;
    bool endSeen = false;
    int readsAfterEnd = 0;
};

// Serves first until it is used up, then returns 0 once, which stdio takes as the end of the file.
// A call after that is counted and handed the growth.
ssize_t ReadGrowing(void* cookie, char* buffer, size_t size) {
    auto& f = *static_cast<GrowingFile*>(cookie);
    if (f.endSeen) {
        ++f.readsAfterEnd;
        const std::size_t n = std::min(size, f.growth.size());
        std::copy_n(f.growth.data(), n, buffer);
        f.growth.erase(0, n);
        return static_cast<ssize_t>(n);
    }
    const std::size_t n = std::min(size, f.first.size() - f.at);
    std::copy_n(f.first.data() + f.at, n, buffer);
    f.at += n;
    f.endSeen = n == 0;
    return static_cast<ssize_t>(n);
}

TEST(ArticleFile, AFileThatGrowsWhileReadEndsWhereItEnded) {
    // If the growth were read, both files would yield a complete header for article 7 with an
    // unreadable count. The result would then be BAD_COUNT, which sets it apart from the expected
    // MISSING.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Block(3, "t", 2, 2) + M + "7\r\n", "title\r\nauthor\r\nnot a count\r\n"},  // marker last
        {Block(3, "t", 2, 2), M + "7\r\ntitle\r\nauthor\r\nx\r\n"},                 // marker in the growth
    };
    for (const auto& [first, growth] : cases) {
        GrowingFile grows{first, growth};
        // Only a read function is supplied, and closing frees nothing, so grows stays readable for
        // the check after fclose.
        std::FILE* file = fopencookie(&grows, "rb", {ReadGrowing, nullptr, nullptr, nullptr});
        ASSERT_NE(file, nullptr);
        ArticleRecord record;
        std::string title, author;
        EXPECT_EQ(LookUpArticle(file, 7, record, title, author), LookupResult::MISSING);
        std::fclose(file);
        EXPECT_EQ(grows.readsAfterEnd, 0);
    }
}

}  // namespace
