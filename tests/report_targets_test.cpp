// Where the reports go: a plain file is replaced whole, anything else is
// written in place and never renamed over; a report that cannot be written
// is named on stderr and the run does not end with 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_glimmox.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct Report {
    const char* option;
    const char* keys;
    std::string magic;  // how the file starts
};

const Report REPORTS[] = {
    {"--dump", "n,Esc", "{\"end\""},
    {"--trace", "n,Esc", "0 "},
    {"--screenshot", "n,Esc", "\x89PNG"},
    {"--audio", "y,Esc", "RIFF"},
};

// The program in dir with one report to target; the shell's redirection
// of standard output is given whole (">out" or ">>out").
ShellRun RunTo(const std::string& dir, const Report& report, const std::string& target,
               const std::string& redirect = ">/dev/null") {
    return RunInShell(
        dir, std::string("--keys=") + report.keys + " " + report.option + "=" + target + " " + redirect);
}

void PrintTo(const Report& r, std::ostream* out) {
    *out << r.option;
}

class ReportTargets : public ::testing::TestWithParam<Report> {
  protected:
    std::string dir = MakeTempDir(std::string("reports") + (GetParam().option + 2));
};

TEST_P(ReportTargets, ALinkKeepsPointingWhereItDid) {
    WriteFile(dir + "/target", "old");
    fs::create_symlink("target", dir + "/link");
    const ShellRun run = RunTo(dir, GetParam(), "link");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir + "/link"));
    EXPECT_EQ(ReadFile(dir + "/target").substr(0, GetParam().magic.size()), GetParam().magic);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3)
        << "no staging file left";
}

TEST_P(ReportTargets, StandardOutputAppendedToAFileStaysAppended) {
    WriteFile(dir + "/out", "before\n");
    const ShellRun run = RunTo(dir, GetParam(), "/dev/stdout", ">>out");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string out = ReadFile(dir + "/out");
    ASSERT_EQ(out.substr(0, 7), "before\n");
    EXPECT_NE(out.find(GetParam().magic, 7), std::string::npos);
    EXPECT_TRUE(fs::is_symlink("/dev/stdout")) << "the machine's /dev/stdout is untouched";
}

TEST_P(ReportTargets, AFullDeviceIsAFailureNamedOnStderr) {
    const ShellRun run = RunTo(dir, GetParam(), "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write /dev/full: No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_P(ReportTargets, AnUnwritablePlaceIsRefusedBeforeTheRun) {
    fs::create_directory(dir + "/sub");
    for (const std::string target : {"sub", "missing/file"}) {
        const ShellRun run = RunTo(dir, GetParam(), target);
        EXPECT_EQ(run.status, 2) << target;
        EXPECT_NE(run.err.find("cannot write " + target), std::string::npos) << run.err;
    }
}

TEST_P(ReportTargets, APlainFileIsReplacedWhole) {
    WriteFile(dir + "/report", std::string(1 << 20, 'x'));
    const ShellRun run = RunTo(dir, GetParam(), "report");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string written = ReadFile(dir + "/report");
    EXPECT_EQ(written.substr(0, GetParam().magic.size()), GetParam().magic);
    EXPECT_EQ(written.find("xxxx"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, ReportTargets, ::testing::ValuesIn(REPORTS),
                         [](const auto& info) { return std::string(info.param.option + 2); });

TEST(QuotedValues, AreCutAndEscaped) {
    const std::string control = "\x1B[31m";
    const std::string command = "timeout 20 '" + ProgramPath() + "' --keys=" + std::string(100000, 'x') +
                                " 2>&1; timeout 20 '" + ProgramPath() + "' '--display=" + control + "' 2>&1";
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    EXPECT_LT(out.size(), 400u) << "two short lines";
    EXPECT_NE(out.find("…"), std::string::npos);
    EXPECT_EQ(out.find('\x1B'), std::string::npos) << "no raw escape reaches the terminal";
    EXPECT_NE(out.find("\\x1b[31m"), std::string::npos) << out;
}

TEST(QuotedValues, TheLargestRepeatIsAccepted) {
    const RunResult r = RunGlimmox({"--keys=n,Esc,Down*1000000"});  // parsed whole, never read
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.dump.keysLeft, 1000000);
    const RunResult over = RunGlimmox({"--keys=Down*1000001"});
    EXPECT_EQ(over.exitStatus, 2);
    EXPECT_NE(over.err.find("repeat count"), std::string::npos) << over.err;
}

}  // namespace
