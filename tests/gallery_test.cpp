// The gallery store at the end of the program file and its viewer.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/gallery_sizes.h"
#include "display/palette.h"
#include "pictures/picture.h"
#include "session/session.h"
#include "support/machine_fixture.h"
#include "support/run_glimmox.h"
#include "support/shell.h"
#include "viewers/gallery_viewer.h"

using namespace testing_support;

namespace {

std::string ProgramTail(int32_t bytes) {
    const std::string program = ReadFile(ProgramPath());
    return program.substr(program.size() - static_cast<std::size_t>(bytes));
}

// Gallery screen n's row r (from 1) as stored in the built program.
std::string StoredRow(int n, int r) {
    const std::string tail = ProgramTail(assets::GALLERY_STORE_BYTES);
    const std::size_t start = assets::GALLERY_STORE_BYTES - viewers::GalleryOffsetFromEnd(n);
    return tail.substr(start + static_cast<std::size_t>(r - 1) * 160, 160);
}

std::string ScreenRow(const Dump& d, int row) {
    return std::string(d.cells.begin() + (row - 1) * 160, d.cells.begin() + row * 160);
}

TEST(Gallery, OffsetsFromTheEnd) {
    const int32_t expected[] = {367520, 343520, 309280, 285920, 250240, 214400,
                                164960, 128480, 81760,  50560,  5600};
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(viewers::GalleryOffsetFromEnd(n), expected[n - 1]) << n;
    EXPECT_EQ(viewers::GalleryOffsetFromEnd(12), 0);
    for (int32_t size : assets::ScreenSizeTable) {
        EXPECT_EQ(size % 160, 0);
        EXPECT_LE(size, 49600);
    }
}

TEST(Gallery, TheProgramFileEndsWithTheElevenScreens) {
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/content/gallery")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".pic") continue;
        const int n = std::stoi(name.substr(0, 2));
        pictures::Picture picture;
        std::string error;
        ASSERT_TRUE(pictures::LoadPicture(entry.path().string(), picture, error)) << error;
        ASSERT_EQ(picture.rows * 160, assets::ScreenSizeTable[n - 1]) << name;
        for (int r : {1, picture.rows / 2, picture.rows}) {
            const std::string row = StoredRow(n, r);
            for (std::size_t c = 0; c < picture.lines[r - 1].size(); ++c) {
                ASSERT_EQ(static_cast<uint8_t>(row[c * 2]), picture.lines[r - 1][c].ch)
                    << name << " row " << r;
                ASSERT_EQ(static_cast<uint8_t>(row[c * 2 + 1]), picture.lines[r - 1][c].attr)
                    << name << " row " << r;
            }
        }
    }
}

// cmake --install as a user or a distribution runs it, then strip: the
// installed program reads the gallery from its own data file, never from
// its file's tail, so it shows what the build tree's program shows.
TEST(Gallery, AStrippedInstalledProgramKeepsTheStore) {
    const std::string prefix = MakeTempDir("install");
    int status = -1;
    const std::string log =
        Shell("cmake --install " + ShellQuoted(BuildDir()) + " --prefix " + ShellQuoted(prefix) +
                  " 2>&1 && strip " + ShellQuoted(prefix + "/games/glimmox") + " 2>&1",
              &status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(ReadFile(prefix + "/share/games/glimmox/GLIMMOX1.GAL"), ReadFile(BuildDir() + "/GLIMMOX1.GAL"));
    const RunResult r = RunGlimmox({"--keys=n,Enter,Down,Enter"}, prefix, {}, prefix + "/games/glimmox");
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.dump.end, "keys");
    EXPECT_EQ(ScreenRow(r.dump, 2), StoredRow(11, 1));
    const std::vector<std::string> six = {"--keys=n,Down*3,Enter,Down*5,Enter,Enter"};
    EXPECT_EQ(RunGlimmox(six, prefix, {}, prefix + "/games/glimmox").dump.cells, RunGlimmox(six).dump.cells)
        << "gallery screen 6 as the build tree shows it";
    std::filesystem::remove_all(prefix);
}

struct ViewCase {
    const char* keys;  // after the music answer
    int screen;
    int topRow;  // expected first gallery row shown, from 0
};

TEST(Gallery, ViewerScrollsWithinItsBounds) {
    const std::vector<ViewCase> cases = {
        {"Enter,Down,Enter", 11, 0},
        {"Enter,Down,Enter,Up", 11, 0},
        {"Enter,Down,Enter,Down*16", 11, 16},
        {"Enter,Down,Enter,Down*40", 11, 16},
        {"Enter,Down,Enter,Down*40,Up*3", 11, 13},
        {"Enter,Down,Enter,Down,PgDn,End,Home,Enter,a,Right", 11, 1},
        {"Down*3,Enter,Up,Enter,Enter", 6, 0},
        {"Down*3,Enter,Up,Enter,Enter,Down*400", 6, 290},
        {"Down*3,Enter,Enter", 1, 0},
        {"Down*3,Enter,Enter,Down*200", 1, 131},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const RunResult r = RunGlimmox({std::string("--keys=n,") + c.keys});
        ASSERT_EQ(r.dump.end, "keys");
        for (int i = 1; i <= 19; ++i)
            ASSERT_EQ(ScreenRow(r.dump, i + 1), StoredRow(c.screen, c.topRow + i)) << "window row " << i;
        EXPECT_EQ(r.dump.Dac(1), (std::vector<uint8_t>{0, 0, 42}));
        EXPECT_EQ(r.dump.Dac(2), (std::vector<uint8_t>{0, 42, 0}));
    }
}

TEST(Gallery, CaptionAndReturnToTheSubmenu) {
    const RunResult view = RunGlimmox({"--keys=n,Enter,Down,Enter"});
    EXPECT_EQ(view.dump.Chars(16, 22, 18), "glimmox memberlist");
    EXPECT_EQ(view.dump.Chars(51, 22, 9), "tilde/gmx");
    EXPECT_EQ(view.dump.Attr(16, 22) & 0x0F, 7);
    const RunResult back = RunGlimmox({"--keys=n,Enter,Down,Enter,Esc"});
    ASSERT_EQ(back.dump.end, "keys") << "Esc closes only the viewer";
    EXPECT_EQ(back.dump.Chars(60, 16, 11), "member list");
    EXPECT_EQ(back.dump.Attr(60, 16) & 0x0F, 2);
    EXPECT_EQ(back.dump.Dac(1), (std::vector<uint8_t>{42, 42, 42}));
    EXPECT_EQ(back.dump.Dac(2), (std::vector<uint8_t>{63, 63, 63}));
    EXPECT_EQ(back.dump.Chars(55, 12, 26), "   m a i n   m e n u      ") << "no section title after a view";
    // FadeOut(5), FadeIn(5), then the submenu's glow: 22 steps at once, 22 at the fade speed.
    std::vector<int> tail(64, 5);
    tail.insert(tail.end(), 64, 5);
    tail.insert(tail.end(), 22, 0);
    tail.insert(tail.end(), 22, 3);
    const auto waits = Waits(back.trace);
    ASSERT_GE(waits.size(), tail.size());
    EXPECT_EQ(std::vector<int>(waits.end() - static_cast<long>(tail.size()), waits.end()), tail);
}

class ShortStoreTest : public MachineTest {};

// A presenter that, the second time the viewer finds no key (one pass has
// drawn the window), takes a picture of the screen and types Esc.
pc::TextDevice seenWhileViewing;
int idlePolls = 0;
void SnapshotAndLeave(pc::Machine& machine, int64_t, bool untilKey) {
    if (!untilKey || ++idlePolls < 2) return;  // waits are not polls
    seenWhileViewing = machine.device;
    pc::TypeKey({27, 1, false});
}

TEST_F(ShortStoreTest, AShortReadSaysAaackAndGoesOn) {
    session::SessionState& session = session::Session();
    session.screenBuffer = std::make_unique<uint8_t[]>(session::SCREEN_BUFFER_BYTES);
    std::fill_n(session.screenBuffer.get(), session::SCREEN_BUFFER_BYTES, uint8_t{'o'});
    const std::string store = MakeTempDir("shortstore") + "/store.bin";
    WriteFile(store, std::string(1000, 'n'));  // far less than the offset of any screen
    session.galleryScreen = 2;
    session.section = 4;
    pc::Presenter snapshot;
    snapshot.pump = SnapshotAndLeave;
    pc::TheMachine().presenter = &snapshot;
    viewers::ShowGalleryScreenFrom(store);
    pc::TheMachine().presenter = nullptr;
    std::string written;
    for (int c = 1; c <= 6; ++c)
        written += static_cast<char>(seenWhileViewing.cells[display::CellOffset(c, 23)]);
    EXPECT_EQ(written, "AAACK!") << "on the line below the caption";
    // Nothing arrived: the window shows what the buffer held before.
    EXPECT_EQ(seenWhileViewing.cells[display::CellOffset(1, 2)], 'o');
    session.screenBuffer.reset();
}

}  // namespace
