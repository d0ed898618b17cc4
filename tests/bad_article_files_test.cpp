// Article files people may have copied around: each gives a clear ending
// or a working reader, and nothing is left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "support/run_glimmox.h"

using namespace testing_support;

namespace {

struct Outcome {
    int status;
    std::string firstWords;  // what the screen says, where it matters
};

// Runs the program in dir, where the caller has put its own GLIMMOX1.DAT. When an article opens,
// End scrolls it and Esc closes the reader.
RunResult OpenFirstArticle(const std::string& dir) {
    return RunGlimmox({"--keys=n,Enter,Enter,End,Esc"}, dir);
}

// The words must lie within one row; a message broken over two rows is not found.
bool ScreenSays(const Dump& d, const std::string& words) {
    for (const auto& row : d.text)
        if (row.find(words) != std::string::npos) return true;
    return false;
}

// The count is text here, so that a block can announce something that is no number, or more lines
// than it has.
std::string Block(const std::string& count, int lines) {
    std::string b =
        "\xFE"
        "BOA1\r\ntitle\r\nauthor\r\n" +
        count + "\r\n";
    for (int i = 1; i <= lines; ++i) b += "line " + std::to_string(i) + "\r\n";
    return b;
}

TEST(BadArticleFiles, EachEndsClearly) {
    struct Case {
        const char* what;
        std::string contents;
        int status;
        const char* says;
    };
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string noise(200000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    // A null says means that the reader must open, whatever the count: with 100000 announced and
    // 500 lines present, both exceed the 400 a record holds.
    const std::vector<Case> cases = {
        {"count not a number", Block("many", 20), 106, "Runtime error 106 at "},
        {"count -5", Block("-5", 20), 0, nullptr},
        {"count 0", Block("0", 20), 0, nullptr},
        {"count 11", Block("11", 20), 0, nullptr},
        {"count 100000", Block("100000", 500), 0, nullptr},
        {"random bytes", noise, 0, "Article Missing!"},
        {"empty", "", 0, "Article Missing!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = MakeTempDir("badarticles");
        WriteFile(dir + "/GLIMMOX1.DAT", c.contents);
        const RunResult r = OpenFirstArticle(dir);
        EXPECT_EQ(r.exitStatus, c.status) << r.err;
        // A case without a message has nothing to look for on the screen, so it is judged by how
        // the run ended.
        if (c.says) {
            EXPECT_TRUE(ScreenSays(r.dump, c.says));
        } else {
            EXPECT_EQ(r.dump.end, "keys") << "the reader opened, scrolled and closed";
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(BadArticleFiles, AnUnreadableArticleFileIsAReadError) {
    const std::string dir = MakeTempDir("unreadable");
    // On Linux a directory can be opened for reading, and the first read then fails, which is the
    // only way into this error without a faulty disk.
    std::filesystem::create_directory(dir + "/GLIMMOX1.DAT");  // opens, but cannot be read
    const RunResult r = OpenFirstArticle(dir);
    EXPECT_EQ(r.exitStatus, 100);
    EXPECT_TRUE(ScreenSays(r.dump, "Runtime error 100 at "));
    EXPECT_NE(r.err.find("GLIMMOX1.DAT"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(BadArticleFiles, AGigabyteLineIsReadThroughInBoundedMemory) {
    const std::string dir = MakeTempDir("hugeline");
    const std::string path = dir + "/GLIMMOX1.DAT";
    // truncate does not create a file, so an empty one must exist first.
    WriteFile(path, "");
    ASSERT_EQ(truncate(path.c_str(), 1LL << 30), 0);  // one line of zero bytes, sparse on disk
    const RunResult r = OpenFirstArticle(dir);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_TRUE(ScreenSays(r.dump, "Article Missing!"));
    std::filesystem::remove_all(dir);
}

}  // namespace
