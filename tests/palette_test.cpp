#include "display/palette.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/machine_fixture.h"
#include "support/run_glimmox.h"

using namespace display;

namespace {

class PaletteTest : public testing_support::MachineTest {
  protected:
    std::vector<std::string> TraceLines() {
        std::string error;
        pc::CloseTrace(pc::TheMachine().trace, error);
        return Lines(tracePath);
    }
    void StartTrace() {
        tracePath = testing_support::MakeTempDir("palette") + "/trace.txt";
        ASSERT_TRUE(pc::OpenTrace(pc::TheMachine().trace, tracePath));
    }
    static std::vector<std::string> Lines(const std::string& path) {
        std::vector<std::string> lines;
        std::FILE* f = std::fopen(path.c_str(), "r");
        char buffer[4096];
        while (f && std::fgets(buffer, sizeof buffer, f)) {
            std::string line = buffer;
            line.erase(0, line.find(' ') + 1);  // drop the time
            line.pop_back();
            lines.push_back(line);
        }
        if (f) std::fclose(f);
        return lines;
    }
    std::string tracePath;
};

TEST_F(PaletteTest, LevelScalesEveryComponentWithTruncation) {
    SetDacEntry(10, 42, 1, 63);
    SavePalette();
    struct Case {
        uint8_t level, red, green, blue;
    };
    for (const Case c : {Case{63, 42, 1, 63}, Case{32, 21, 0, 32}, Case{21, 14, 0, 21}, Case{62, 41, 0, 62},
                         Case{1, 0, 0, 1}, Case{0, 0, 0, 0}}) {
        SetPaletteLevel(c.level);
        const DacColour got = GetDacEntry(10);
        EXPECT_EQ(got.red, c.red) << "level " << int(c.level);
        EXPECT_EQ(got.green, c.green);
        EXPECT_EQ(got.blue, c.blue);
    }
}

TEST_F(PaletteTest, FullLevelAfterSaveLeavesEveryEntryAndZeroBlanksAll) {
    const auto before = Device().dac;
    SavePalette();
    SetPaletteLevel(63);
    EXPECT_EQ(Device().dac, before);
    SetPaletteLevel(0);
    for (uint8_t v : Device().dac) ASSERT_EQ(v, 0);
}

TEST_F(PaletteTest, FadesWaitAfterEveryOneOfTheirSixtyFourSteps) {
    SavePalette();
    StartTrace();
    FadeOut(5);
    FadeIn(5);
    const auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 256u);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        EXPECT_EQ(lines[i].rfind("dac 0 ", 0), 0u) << i;
        EXPECT_EQ(lines[i + 1], "wait 5") << i;
    }
    EXPECT_EQ(lines[127 - 1].substr(6, 12), "000000000000");  // level 0 is black
    EXPECT_EQ(Device().dac, SavedPalette());
}

TEST_F(PaletteTest, GlowsWaitBeforeEachGreyAndLeaveTheSavedCopyAlone) {
    SetDacEntry(1, 42, 42, 42);
    SetDacEntry(2, 63, 63, 63);
    SavePalette();
    StartTrace();
    GlowDown(2, 3);
    GlowDown(1, 3);
    const auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 2u * (22 + 42));
    EXPECT_EQ(lines[0], "wait 3");
    EXPECT_EQ(lines[1], "dac 2 3f3f3f");
    EXPECT_EQ(lines[43], "dac 2 2a2a2a");
    EXPECT_EQ(lines[45], "dac 1 2a2a2a");
    EXPECT_EQ(lines.back(), "dac 1 010101");
    EXPECT_EQ(GetDacEntry(2).red, 42);
    EXPECT_EQ(GetDacEntry(1).red, 1);
    EXPECT_EQ(SavedPalette()[3], 42);
    FadeIn(0);
    EXPECT_EQ(GetDacEntry(1).green, 42);
    EXPECT_EQ(GetDacEntry(2).blue, 63);
}

TEST_F(PaletteTest, GlowUpOfTheHighlightWritesTwentyTwoGreys) {
    StartTrace();
    GlowUp(2, 0);
    GlowUp(1, 0);
    const auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 2u * (22 + 42));
    EXPECT_EQ(lines[1], "dac 2 2a2a2a");
    EXPECT_EQ(lines[43], "dac 2 3f3f3f");
    EXPECT_EQ(lines[45], "dac 1 010101");
    EXPECT_EQ(lines.back(), "dac 1 2a2a2a");
}

TEST_F(PaletteTest, StartUpPaletteIsTheVgaTextPalette) {
    const auto& d = Device().dac;
    auto entry = [&](int i) { return std::vector<int>{d[i * 3], d[i * 3 + 1], d[i * 3 + 2]}; };
    EXPECT_EQ(entry(1), (std::vector<int>{0, 0, 42}));
    EXPECT_EQ(entry(2), (std::vector<int>{0, 42, 0}));
    EXPECT_EQ(entry(20), (std::vector<int>{42, 21, 0}));  // brown
    EXPECT_EQ(entry(7), (std::vector<int>{42, 42, 42}));
    EXPECT_EQ(entry(56), (std::vector<int>{21, 21, 21}));
    EXPECT_EQ(entry(59), (std::vector<int>{21, 63, 63}));
    EXPECT_EQ(entry(63), (std::vector<int>{63, 63, 63}));
    EXPECT_EQ(entry(64), (std::vector<int>{0, 0, 0}));
}

}  // namespace
