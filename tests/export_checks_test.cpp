// --export=DIR: the folders it refuses, and its files opened by tools
// nobody here wrote (ansilove, tidy, Chromium), each skipped when absent.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "support/run_glimmox.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileCount;
using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::RunGlimmox;
using testing_support::Shell;
using testing_support::WriteFile;

// Only a MANIFEST this program wrote, naming files that are all there as
// it lists them, makes a folder an earlier export.
TEST(ExportFolder, RefusesWhatIsNotAnEarlierExportAndWritesNothing) {
    // Builds one folder for each kind of refusal: a stranger's files, a MANIFEST in another
    // format, an edited export, an incomplete one, and paths that are not folders.
    const std::string base = MakeTempDir("export-refusals");
    fs::create_directories(base + "/other");
    WriteFile(base + "/other/notes.txt", "mine");
    WriteFile(base + "/plain", "a file");
    fs::create_directories(base + "/perl");
    WriteFile(base + "/perl/MANIFEST", "lib/Foo.pm\n");
    WriteFile(base + "/perl/index.html", "<html>mine</html>\n");
    fs::create_symlink(base + "/nowhere", base + "/dangling");
    Shell("mkfifo '" + base + "/fifo'");
    // ASSERT, because the two spoiled exports below only mean something if a complete export was
    // there first.
    ASSERT_EQ(RunGlimmox({"--export=" + base + "/changed"}).exitStatus, 0);
    WriteFile(base + "/changed/text/articles-text-mode-art.txt", "edited by the reader\n");
    ASSERT_EQ(RunGlimmox({"--export=" + base + "/short"}).exitStatus, 0);
    fs::remove(base + "/short/music/glimmox1.ogg");
    // An empty dir means no --export argument at all. The message is looked for as a substring of
    // stderr and is not used when status is 0.
    struct Case {
        std::string dir;
        std::vector<std::string> extra;
        int status;
        std::string message;
    } cases[] = {
        {base + "/other", {}, 1, "not empty and holds no earlier export (no MANIFEST); --force"},
        {base + "/perl", {}, 1, "holds no earlier export (its MANIFEST was not written by glimmox)"},
        {base + "/changed",
         {},
         1,
         "holds no earlier export (text/articles-text-mode-art.txt has changed since)"},
        {base + "/short", {}, 1, "holds no earlier export (music/glimmox1.ogg is missing)"},
        {base + "/plain", {}, 1, "cannot export to " + base + "/plain: it is a file, not a folder"},
        {base + "/fifo", {}, 1, "it is a FIFO, not a folder"},
        {base + "/dangling", {}, 1, "it is a symbolic link to " + base + "/nowhere, which does not exist"},
        {base + "/dangling/", {}, 1, "it is a symbolic link to " + base + "/nowhere, which does not exist"},
        {base + "/plain/below", {}, 1, "cannot create " + base + "/plain/below: Not a directory"},
        {"", {"--force"}, 2, "--force goes with --export"},
        {base + "/other", {"--force"}, 0, ""},
    };
    // The order matters: the --force case comes last because it writes a MANIFEST into /other,
    // which the first case needs to find without one.
    for (const Case& c : cases) {
        std::vector<std::string> args = c.extra;
        if (!c.dir.empty()) args.push_back("--export=" + c.dir);
        // Paths that are no folder, the dangling link among them, count as 0 and skip the
        // comparison after the run.
        const std::size_t before = fs::is_directory(c.dir) ? FileCount(c.dir) : 0;
        const auto r = RunGlimmox(args);
        EXPECT_EQ(r.exitStatus, c.status) << c.dir << ": " << r.err;
        if (c.status == 0) continue;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The first newline must also be the last character, so a second line of output fails. The
        // message check above already fails on empty output.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
        // The count catches added or removed files only; changed contents are checked after the
        // loop.
        if (fs::is_directory(c.dir)) {
            EXPECT_EQ(FileCount(c.dir), before) << c.dir;
        }
    }
    EXPECT_EQ(ReadFile(base + "/perl/index.html"), "<html>mine</html>\n");
    EXPECT_EQ(ReadFile(base + "/changed/text/articles-text-mode-art.txt"), "edited by the reader\n");
    // symlink_status on the link's target shows that no refused run created a folder through the
    // dangling link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(base + "/nowhere")));
    EXPECT_EQ(ReadFile(base + "/other/notes.txt"), "mine");
    EXPECT_TRUE(fs::exists(base + "/other/MANIFEST"));  // --force wrote the set beside it
}

TEST(ExportFolder, AMissingArticleFileWritesNothing) {
    const std::string work = MakeTempDir("export-no-articles");
    const std::string program = work + "/glimmox";
    // A copy of the program alone in a new folder has no GLIMMOX1.DAT beside it, which brings
    // about the missing article file.
    fs::copy_file(testing_support::ProgramPath(), program);
    fs::permissions(program, fs::perms::owner_all);
    const auto r = RunGlimmox({"--export=" + work + "/out"}, work, {}, program);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("GLIMMOX1.DAT"), std::string::npos) << r.err;
    // Not even an empty target folder may be left, so the article file has to be found missing
    // before the folder is made.
    EXPECT_FALSE(fs::exists(work + "/out"));
}

// Exports once for the whole suite; the tests share the folder and only read it, writing their own
// results to other temporary folders. SetUp repeats the status check for each test, so a failed
// export fails them all there instead of in confusing file errors.
class ExportChecked : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = MakeTempDir("export-checked") + "/issue";
        status = RunGlimmox({"--export=" + dir}).exitStatus;
    }
    void SetUp() override { ASSERT_EQ(status, 0); }
    static std::string dir;
    static int status;
};
std::string ExportChecked::dir;
// Starts as a failure value, so SetUp passes only after an export really ended with 0.
int ExportChecked::status = -1;

// Rows follow each other without padding, 3 bytes a pixel. A width of 0 means that the file could
// not be opened as a PNG, which callers test before they use the pixels.
struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // r, g, b
};

Rgb ReadPng(const std::string& path) {
    // libpng's simplified API wants the struct zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgb out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    // Set after the header is read, which fills in the file's own format. Asking for RGB here
    // makes libpng expand palette pictures to 3 bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The size macro uses the format as well as the dimensions, so it must follow the line that
    // sets the format: 720 x 400 gives 864000 bytes.
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr);
    return out;
}

// Fraction of 8 x 16 cells whose pixels differ anywhere.
double DifferingCells(const Rgb& a, const Rgb& b) {
    // Both pictures must have the same size, since b is read at offsets computed from a. Pixels
    // beyond the last whole cell are ignored by the integer divisions.
    int differing = 0, cells = 0;
    for (int cy = 0; cy < a.height / 16; ++cy)
        for (int cx = 0; cx < a.width / 8; ++cx, ++cells) {
            bool same = true;
            // Having same in the loop condition ends the cell at its first differing row.
            for (int y = cy * 16; same && y < cy * 16 + 16; ++y) {
                // Byte offset of the cell's left edge in row y. With width 640, cy 1 and cx 2, the
                // first row is at (16 * 640 + 16) * 3 = 30768, and the 24 bytes compared are 8
                // pixels.
                const std::size_t at = (static_cast<std::size_t>(y) * a.width + cx * 8) * 3;
                same = std::equal(a.pixels.begin() + at, a.pixels.begin() + at + 24, b.pixels.begin() + at);
            }
            differing += !same;
        }
    // A picture without one whole cell counts as entirely different, so it cannot pass the limit
    // in the test below.
    return cells ? static_cast<double>(differing) / cells : 1.0;
}

TEST_F(ExportChecked, AnsiloveReadsEverySauceAndDrawsTheSameCells) {
    GLIMMOX_NEED_TOOL("ansilove");
    const std::string work = MakeTempDir("export-ansilove");
    // The folder holds a .bin and an .ans of each screen. Both have the same stem, so both are
    // compared with the same exported PNG.
    for (const auto& entry : fs::directory_iterator(dir + "/art")) {
        const std::string file = entry.path().string();
        const std::string name = entry.path().stem().string();
        const std::string sauce = Shell("ansilove -s '" + file + "'");
        EXPECT_TRUE(std::regex_search(sauce, std::regex("Title: .*top ten|Title: glimmox memberlist")))
            << sauce;
        EXPECT_TRUE(std::regex_search(sauce, std::regex("Author: [a-z]+"))) << sauce;
        EXPECT_TRUE(std::regex_search(sauce, std::regex("Group: [a-z]+"))) << sauce;
        EXPECT_TRUE(std::regex_search(sauce, std::regex("Date: 19960413"))) << sauce;
        // The width from SAUCE, as a user runs it; no aspect stretch, to compare cells.
        const std::string theirs = work + "/" + entry.path().filename().string() + ".png";
        // A .bin is bare cells with no width of its own, so ansilove has to be told to take it
        // from SAUCE.
        const std::string options = entry.path().extension() == ".bin" ? "-S" : "";
        Shell("ansilove -q " + options + " '" + file + "' -o '" + theirs + "'");
        const Rgb a = ReadPng(dir + "/screens/" + name + ".png");
        const Rgb b = ReadPng(theirs);
        ASSERT_GT(a.width, 0) << name;
        EXPECT_EQ(b.width, a.width) << file;
        EXPECT_EQ(b.height, a.height) << file;
        // DifferingCells would read past the end of b if the sizes differed; the expectations
        // above have already recorded the failure.
        if (a.width != b.width || a.height != b.height) continue;
        const double fraction = DifferingCells(a, b);
        RecordProperty(entry.path().filename().string(), std::to_string(fraction));
        std::printf("cells drawn differently from ansilove: %s %.4f\n", entry.path().filename().c_str(),
                    fraction);
        EXPECT_LT(fraction, 0.5) << file;  // the fonts differ in some glyphs, the pictures not
    }
}

TEST_F(ExportChecked, PageValidatesAndEveryPictureItNamesExists) {
    const std::string html = ReadFile(dir + "/index.html");
    EXPECT_EQ(html.find("<script"), std::string::npos);
    const std::regex source("src=\"([^\"]+)\"");
    int pictures = 0;
    // The iterator points into html and source, so both must outlive the loop. Submatch 1 is the
    // path between the quotes.
    for (auto it = std::sregex_iterator(html.begin(), html.end(), source); it != std::sregex_iterator();
         ++it) {
        EXPECT_TRUE(fs::is_regular_file(dir + "/" + (*it)[1].str())) << (*it)[1];
        // Other src values must exist too, but only the PNG ones are counted, repeats included.
        pictures += (*it)[1].str().find(".png") != std::string::npos;
    }
    EXPECT_EQ(pictures, 6 + 11);
    for (const char* words : {"text mode art", "neonsky.bin top ten", "murkwave [drevna]", "tune by kwazi"})
        EXPECT_NE(html.find(words), std::string::npos) << words;
    // Placed after the checks that need no tool, so that those still run where tidy is absent.
    GLIMMOX_NEED_TOOL("tidy");
    int status = -1;
    const std::string report = Shell("tidy -e -q '" + dir + "/index.html' 2>&1", &status);
    // tidy exits with 1 for warnings and 2 for errors, so a mere warning fails the test too.
    EXPECT_EQ(status, 0) << report;
}

TEST_F(ExportChecked, ChromiumShowsThePictures) {
    GLIMMOX_NEED_TOOL("chromium");
    const std::string work = MakeTempDir("export-chromium");
    const std::string shot = work + "/page.png";
    std::string command =
        "timeout 60 chromium --headless --disable-gpu --disable-quic --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--user-data-dir='" +
        work + "/profile' --window-size=700,1400 --screenshot='" + shot + "' ";
    // Chromium refuses to start as root with its sandbox on.
    if (geteuid() == 0) command += "--no-sandbox ";
    command += "'file://" + dir + "/index.html' >/dev/null 2>&1";
    Shell(command);
    const Rgb page = ReadPng(shot);
    // Chromium's output and status are dropped, so a crash or timeout shows here: without a
    // screenshot, ReadPng returns width 0.
    ASSERT_EQ(page.width, 700);
    // The question picture and the intro fill the top: many cells that
    // are neither the page's black nor its grey text.
    std::size_t coloured = 0;
    for (std::size_t i = 0; i < page.pixels.size(); i += 3) {
        const int r = page.pixels[i], g = page.pixels[i + 1], b = page.pixels[i + 2];
        // Equal channels mean black, grey or white; any other pixel adds 1.
        coloured += r != g || g != b;
    }
    // At least one pixel in twenty has to be coloured: for 700 x 1400 that is more than 49000 of
    // 980000.
    EXPECT_GT(coloured, page.pixels.size() / 3 / 20);
}

// tests/export_page.mjs measures the page at 1280 and 390 px: no block
// wider than the view or cut off, paragraphs reflowed at 14 px or more.
TEST_F(ExportChecked, PageReadsOnADesktopAndOnAPhone) {
    GLIMMOX_NEED_TOOL("chromium");
    GLIMMOX_NEED_TOOL("node");
    int status = -1;
    const std::string out = Shell(
        "timeout 120 node '" + testing_support::SourceDir() + "/tests/export_page.mjs' '" + dir + "' 2>&1",
        &status);
    // The script's exit status decides, and a timeout counts as failure; its output is kept only
    // to explain one.
    EXPECT_EQ(status, 0) << out;
}

}  // namespace
