// Module files and sound options people may hand the kit: each ends with
// the kit's one line and exit code 0, or plays; none crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/run_glimmox.h"

using namespace testing_support;

namespace {

// Drops the blanks that fill the row. On a blank row find_last_not_of gives npos, and npos + 1
// wraps to 0, so the result is empty.
std::string FirstRow(const Dump& d) {
    return d.text.empty() ? "" : d.text[0].substr(0, d.text[0].find_last_not_of(' ') + 1);
}

TEST(BadModules, EachEndsWithTheKitsMessage) {
    std::mt19937 rng(11);
    std::string noise(50000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::string fakeS3m(200, '\0');
    // SCRM at offset 44 is the S3M signature, so the file passes as a module and loading has to
    // fail later, on the zeros around it.
    fakeS3m.replace(44, 4, "SCRM");
    const std::string built = ReadFile(BuildDir() + "/GLIMMOX1.S3M");
    // Without this check a missing module would turn the cut-short case into a second empty one.
    ASSERT_GT(built.size(), 10000u);
    struct Case {
        const char* what;
        std::string module;
        const char* message;
    };
    // A null message accepts any text, as long as the row starts with the kit's error prefix.
    const std::vector<Case> cases = {
        {"empty", "", "MIDAS Error: Unknown module format"},
        {"random bytes", noise, "MIDAS Error: Unknown module format"},
        {"a header and nothing behind it", fakeS3m, nullptr},
        {"the real module cut short", built.substr(0, built.size() / 3), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = MakeTempDir("badmodule");
        WriteFile(dir + "/GLIMMOX1.S3M", c.module);
        const RunResult r = RunGlimmox({"--keys=y,Esc", "/NS"}, dir);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.dump.end, "exit");
        if (c.message) {
            EXPECT_EQ(FirstRow(r.dump), c.message);
        } else {
            // rfind from position 0 can match only at the start of the row, so this is a prefix
            // test.
            EXPECT_EQ(FirstRow(r.dump).rfind("MIDAS Error: ", 0), 0u) << FirstRow(r.dump);
        }
        EXPECT_EQ(r.dump.cellWidth, 9) << "the text mode was reset";
        std::filesystem::remove_all(dir);
    }
}

TEST(BadModules, AHugeMidasVariableIsReadWithoutHarm) {
    // The options are 17 characters long; 589 copies give 10013, the first length not below 10000.
    std::string huge;
    while (huge.size() < 10000) huge += "-s5 -m22050 -oms ";
    const RunResult fine = RunGlimmox({"--keys=y,Esc", "/NS"}, "", {"MIDAS=" + huge});
    EXPECT_EQ(fine.exitStatus, 0);
    EXPECT_EQ(fine.dump.end, "exit");
    // One word of 10000 letters is no option, so the kit refuses it, still with exit status 0.
    const RunResult refused = RunGlimmox({"--keys=y,Esc", "/NS"}, "", {"MIDAS=" + std::string(10000, 'x')});
    EXPECT_EQ(refused.exitStatus, 0);
    EXPECT_EQ(FirstRow(refused.dump), "MIDAS Error: Invalid command line option");
}

}  // namespace
