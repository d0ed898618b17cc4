// Whatever stands where a data file should be: a plain file, a link, a
// directory, a named pipe, a device, an empty or a huge sparse file. Each
// ends clearly and at once; none blocks or spins.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/run_glimmox.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

enum class Kind { COPY, LINK, DIRECTORY, FIFO, DEVICE, EMPTY, SPARSE };

struct KindCase {
    const char* name;
    Kind kind;
};

const KindCase KINDS[] = {
    {"plain", Kind::COPY},    {"link", Kind::LINK},   {"directory", Kind::DIRECTORY}, {"fifo", Kind::FIFO},
    {"device", Kind::DEVICE}, {"empty", Kind::EMPTY}, {"sparse", Kind::SPARSE},
};

void Make(const std::string& path, Kind kind, const std::string& real) {
    switch (kind) {
    case Kind::COPY:
        fs::copy_file(real, path);
        break;
    case Kind::LINK:
        fs::create_symlink(real, path);
        break;
    case Kind::DIRECTORY:
        fs::create_directory(path);
        break;
    case Kind::FIFO:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    case Kind::DEVICE:
        fs::create_symlink("/dev/zero", path);
        break;
    case Kind::EMPTY:
        WriteFile(path, "");
        break;
    case Kind::SPARSE: {  // 64 MB of nothing: no line end, no module
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 64 << 20), 0);
        close(fd);
        break;
    }
    }
}

bool Says(const Dump& d, const std::string& words) {
    for (const auto& row : d.text)
        if (row.find(words) != std::string::npos) return true;
    return false;
}

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class FileKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileKinds, ArticleFile) {
    const std::string dir = MakeTempDir(std::string("dat-") + GetParam().name);
    Make(dir + "/GLIMMOX1.DAT", GetParam().kind, BuildDir() + "/GLIMMOX1.DAT");
    const RunResult r = RunGlimmox({"--keys=n,Enter,Enter,End,Esc"}, dir);
    switch (GetParam().kind) {
    case Kind::COPY:
    case Kind::LINK:
        EXPECT_EQ(r.dump.end, "keys") << "the reader opened and closed";
        break;
    case Kind::DIRECTORY:
    case Kind::FIFO:
    case Kind::DEVICE:
        EXPECT_EQ(r.exitStatus, 100);
        EXPECT_TRUE(Says(r.dump, "Runtime error 100 at "));
        EXPECT_NE(r.err.find("GLIMMOX1.DAT"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(GetParam().kind == Kind::DIRECTORY ? "a directory"
                             : GetParam().kind == Kind::FIFO    ? "a named pipe"
                                                                : "a character device"),
                  std::string::npos)
            << r.err;
        break;
    case Kind::EMPTY:
    case Kind::SPARSE:
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_TRUE(Says(r.dump, "Article Missing!"));
        break;
    }
}

TEST_P(FileKinds, Module) {
    const std::string dir = MakeTempDir(std::string("s3m-") + GetParam().name);
    Make(dir + "/GLIMMOX1.S3M", GetParam().kind, BuildDir() + "/GLIMMOX1.S3M");
    const RunResult r = RunGlimmox({"--keys=y", "--audio=music.wav"}, dir);
    EXPECT_EQ(r.exitStatus, 0);
    const bool plays = GetParam().kind == Kind::COPY || GetParam().kind == Kind::LINK;
    if (plays)
        EXPECT_EQ(r.dump.end, "keys");
    else
        EXPECT_EQ(r.dump.text[0].substr(0, 13), "MIDAS Error: ") << r.dump.text[0];
}

INSTANTIATE_TEST_SUITE_P(, FileKinds, ::testing::ValuesIn(KINDS),
                         [](const auto& info) { return std::string(info.param.name); });

// Started from a directory without them, the program finds its files beside itself.
TEST(DataFileLookup, FilesBesideTheProgramAreFoundFromAnyDirectory) {
    const std::string dir = MakeTempDir("elsewhere");
    const RunResult r = RunGlimmox({"--keys=n,Enter,Enter,End,Esc"}, dir);
    EXPECT_EQ(r.dump.end, "keys") << r.err;
}

TEST(DataFileLookup, AMissingFileNamesThePlacesTried) {
    const std::string dir = MakeTempDir("nowhere-program");
    fs::copy_file(ProgramPath(), dir + "/glimmox");
    fs::permissions(dir + "/glimmox", fs::perms::owner_all);
    const RunResult r = RunGlimmox({"--keys=n,Enter,Enter"}, dir, {}, dir + "/glimmox");
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("not found in "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(dir), std::string::npos) << "beside the program: " << r.err;
}

}  // namespace
