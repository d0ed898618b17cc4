// --export=DIR end to end: the real program writes the set once per suite;
// the files are checked against the store, the article file, sha256sum
// and an ANSI reader written here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "assets/gallery_sizes.h"
#include "export/ans_file.h"
#include "support/run_glimmox.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HaveTool;
using testing_support::ReadFile;
using testing_support::RunGlimmox;
using testing_support::Shell;

const char* const GALLERY_NAMES[] = {"neonsky",  "wyrmfire", "orbital",  "abyssal", "archmage",   "spires",
                                     "biomorph", "sphinx",   "mechwalk", "joyride", "member-list"};

// Screen n's cells, from the end of the program file.
std::string StoreScreen(int n) {
    const std::string program = ReadFile(testing_support::ProgramPath());
    std::size_t offset = 0;
    for (int k = n; k <= assets::GALLERY_SCREEN_COUNT; ++k) offset += assets::ScreenSizeTable[k - 1];
    return program.substr(program.size() - offset, assets::ScreenSizeTable[n - 1]);
}

// A minimal ANSI reader: SGR 0, 1, 5, 30-37, 40-47; 80 columns with
// wrapping; unwritten cells blank in 0x07; ends at the first 26.
std::string ReadAnsi(const std::string& text, int rows) {
    std::string cells(static_cast<std::size_t>(rows) * 160, '\0');
    for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = ' ', cells[i + 1] = 0x07;
    static const int FROM_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int attribute = 0x07;
    std::size_t cell = 0;
    for (std::size_t i = 0; i < text.size() && text[i] != '\x1A'; ++i) {
        if (text[i] == '\x1B' && i + 1 < text.size() && text[i + 1] == '[') {
            const std::size_t end = text.find('m', i);
            std::stringstream codes(text.substr(i + 2, end - i - 2));
            for (std::string code; std::getline(codes, code, ';');) {
                const int v = code.empty() ? 0 : std::stoi(code);
                if (v == 0) attribute = 0x07;
                if (v == 1) attribute |= 0x08;
                if (v == 5) attribute |= 0x80;
                if (v >= 30 && v <= 37) attribute = (attribute & 0xF8) | FROM_ANSI[v - 30];
                if (v >= 40 && v <= 47) attribute = (attribute & 0x8F) | FROM_ANSI[v - 40] << 4;
            }
            i = end;
            continue;
        }
        if (cell * 2 + 1 < cells.size()) {
            cells[cell * 2] = text[i];
            cells[cell * 2 + 1] = static_cast<char>(attribute);
        }
        ++cell;
    }
    return cells;
}

struct Sauce {
    std::string title, author, group, date;
    int dataType = 0, fileType = 0, tInfo1 = 0, tInfo2 = 0, flags = 0;
    uint32_t fileSize = 0;
};

Sauce ReadSauce(const std::string& file) {
    const std::string r = file.substr(file.size() - 128);
    EXPECT_EQ(r.substr(0, 7), "SAUCE00");
    EXPECT_EQ(file[file.size() - 129], '\x1A');
    auto text = [&](std::size_t at, std::size_t n) {
        std::string s = r.substr(at, n);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    };
    auto number = [&](std::size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(r[at + i]);
        return v;
    };
    return {text(7, 35),
            text(42, 20),
            text(62, 20),
            text(82, 8),
            static_cast<int>(number(94, 1)),
            static_cast<int>(number(95, 1)),
            static_cast<int>(number(96, 2)),
            static_cast<int>(number(98, 2)),
            static_cast<int>(number(105, 1)),
            number(90, 4)};
}

class ExportFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = testing_support::MakeTempDir("export") + "/issue";
        result = RunGlimmox({"--export=" + dir});
    }
    static std::string dir;
    static testing_support::RunResult result;
};
std::string ExportFiles::dir;
testing_support::RunResult ExportFiles::result;

TEST_F(ExportFiles, WritesTheWholeSetWithAManifestThatSha256sumConfirms) {
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");  // no progress line: stderr is not a terminal
    EXPECT_NE(result.out.find("exported 61 files"), std::string::npos) << result.out;
    std::map<std::string, std::string> listed;  // path -> "size  sha"
    std::istringstream manifest(ReadFile(dir + "/MANIFEST"));
    for (std::string line; std::getline(manifest, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string size, sha, path;
        fields >> size >> sha >> path;
        listed[path] = size + " " + sha;
    }
    std::size_t onDisk = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        ++onDisk;
        const std::string path = fs::relative(entry.path(), dir).string();
        if (path == "MANIFEST") continue;
        const std::string sha = Shell("sha256sum '" + entry.path().string() + "'").substr(0, 64);
        EXPECT_EQ(listed[path], std::to_string(entry.file_size()) + " " + sha) << path;
    }
    EXPECT_EQ(listed.size() + 1, onDisk);
    for (const char* name : GALLERY_NAMES)
        for (const std::string& file :
             {"screens/" + std::string(name) + ".png", "art/" + std::string(name) + ".bin",
              "art/" + std::string(name) + ".ans"})
            EXPECT_TRUE(listed.count(file)) << file;
}

TEST_F(ExportFiles, BinIsTheStoreWithItsCaptionInSauce) {
    const std::map<std::string, std::vector<std::string>> captions = {
        {"neonsky", {"neonsky.bin top ten", "murkwave", "drevna"}},
        {"member-list", {"glimmox memberlist", "tilde", "gmx"}},
        {"joyride", {"joyride.ans top ten", "pixelgrub", "hexdrive"}}};
    for (int n = 1; n <= assets::GALLERY_SCREEN_COUNT; ++n) {
        const std::string name = GALLERY_NAMES[n < 11 ? n - 1 : 10];
        const std::string bin = ReadFile(dir + "/art/" + name + ".bin");
        const std::string cells = StoreScreen(n);
        ASSERT_EQ(bin.size(), cells.size() + 129) << name;
        EXPECT_EQ(bin.substr(0, cells.size()), cells) << name;
        const Sauce s = ReadSauce(bin);
        EXPECT_EQ(s.date, "19960413");
        EXPECT_EQ(s.dataType, 5);
        EXPECT_EQ(s.fileType, 40);  // half of 80 columns
        EXPECT_EQ(s.flags, 0x0A);   // 8-pixel font, legacy aspect
        EXPECT_EQ(s.fileSize, cells.size());
        if (captions.count(name)) {
            EXPECT_EQ(s.title, captions.at(name)[0]);
            EXPECT_EQ(s.author, captions.at(name)[1]);
            EXPECT_EQ(s.group, captions.at(name)[2]);
        }
    }
}

TEST_F(ExportFiles, AnsReadsBackAsTheStoresCells) {
    for (int n = 1; n <= assets::GALLERY_SCREEN_COUNT; ++n) {
        const std::string name = GALLERY_NAMES[n - 1];
        const std::string ans = ReadFile(dir + "/art/" + name + ".ans");
        const std::string cells = StoreScreen(n);
        const int rows = static_cast<int>(cells.size() / 160);
        const Sauce s = ReadSauce(ans);
        EXPECT_EQ(s.dataType, 1);
        EXPECT_EQ(s.fileType, 1);
        EXPECT_EQ(s.tInfo1, 80);
        EXPECT_EQ(s.tInfo2, rows);
        EXPECT_EQ(s.fileSize, ans.size() - 129);
        const std::string back = ReadAnsi(ans, rows);
        for (std::size_t i = 0; i < cells.size(); i += 2) {
            if (!exports::AnsiCarries(static_cast<uint8_t>(cells[i]))) continue;
            ASSERT_EQ(back.substr(i, 2), cells.substr(i, 2)) << name << " cell " << i / 2;
        }
    }
}

// Every code with attributes that switch intensity and blink on and off,
// so that each reset path of the writer is taken.
TEST(ExportAnsi, EveryCodeAndAttributeChangeReadsBack) {
    std::string cells;
    const uint8_t attributes[] = {0x07, 0x0F, 0x8C, 0x1E, 0x70, 0xF0, 0x07, 0x00, 0x8F, 0x09};
    for (int code = 0; code < 256; ++code) {
        cells += static_cast<char>(code);
        cells += static_cast<char>(attributes[code % 10]);
    }
    cells.resize(4 * 160, '\0');
    const std::string back = ReadAnsi(exports::AnsiText(cells), 4);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        const bool carried = exports::AnsiCarries(static_cast<uint8_t>(cells[i]));
        EXPECT_EQ(back[i], carried ? cells[i] : ' ')
            << "code " << static_cast<int>(static_cast<uint8_t>(cells[i]));
        EXPECT_EQ(back[i + 1], cells[i + 1]) << "cell " << i / 2;
    }
}

TEST_F(ExportFiles, ArticlesAreUtf8TextNamedBySectionAndTitle) {
    const std::string text = ReadFile(dir + "/text/articles-text-mode-art.txt");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(
        Shell("iconv -f UTF-8 -t UTF-8 '" + dir + "/text/articles-text-mode-art.txt' >/dev/null && echo ok"),
        "ok\n");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir + "/text"))
        count += entry.path().extension() == ".txt";
    EXPECT_EQ(count, 12);
    for (const char* name : {"introduction-introduction", "introduction-coders-notes", "reviews-glyphpad",
                             "articles-parties-bbs"})
        EXPECT_TRUE(fs::exists(dir + "/text/" + name + ".txt")) << name;
}

TEST_F(ExportFiles, MusicIsTheModuleAndTheTuneOnceThroughTaggedAndFadedOut) {
    EXPECT_EQ(ReadFile(dir + "/music/GLIMMOX1.S3M"), ReadFile(testing_support::BuildDir() + "/GLIMMOX1.S3M"));
    const std::string ogg = ReadFile(dir + "/music/glimmox1.ogg");
    ASSERT_EQ(ogg.substr(0, 4), "OggS");
    EXPECT_NE(ogg.find("TITLE=glimmox 1"), std::string::npos);
    EXPECT_NE(ogg.find("ARTIST=kwazi/gmx"), std::string::npos);
    GLIMMOX_NEED_TOOL("sox");
    const std::string path = dir + "/music/glimmox1.ogg";
    auto stat = [&](const std::string& trim, const std::string& field) {
        const std::string out = Shell("sox '" + path + "' -n " + trim + " stat 2>&1");
        const std::size_t at = out.find(field);
        return at == std::string::npos ? -1.0 : std::stod(out.substr(out.find(':', at) + 1));
    };
    EXPECT_GT(stat("", "Length (seconds)"), 30.0);
    EXPECT_GT(stat("", "Maximum amplitude"), 0.3);
    EXPECT_LT(stat("trim -0.05", "Maximum amplitude"), 0.05);  // faded out
}

TEST_F(ExportFiles, ScreensHaveTheirShownSizes) {
    auto size = [&](const std::string& name) {
        const std::string png = ReadFile(dir + "/screens/" + name + ".png");
        auto be = [&](std::size_t at) {
            return static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
                   static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]);
        };
        EXPECT_EQ(png[24], 4) << name;  // bit depth
        EXPECT_EQ(png[25], 3) << name;  // palette
        return std::to_string(be(16)) + "x" + std::to_string(be(20));
    };
    EXPECT_EQ(size("question"), "720x400");  // standard text mode
    EXPECT_EQ(size("closing"), "720x400");
    EXPECT_EQ(size("menu"), "640x400");  // the magazine's 8-dot cells
    EXPECT_EQ(size("intro-4x3"), "1280x960");
    EXPECT_EQ(size("closing-4x3"), "1440x1080");
    EXPECT_EQ(size("spires"), "640x4944");
    EXPECT_EQ(size("member-list"), "640x560");
}

TEST_F(ExportFiles, ASecondExportIntoTheSameFolderWritesTheSameBytes) {
    const std::string before = ReadFile(dir + "/MANIFEST");
    const auto again = RunGlimmox({"--export=" + dir});
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_EQ(ReadFile(dir + "/MANIFEST"), before);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
