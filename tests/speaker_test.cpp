// The console's bell is the PC speaker: a short square tone in the sound
// output at the moment of the bell, whether or not music was chosen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "support/run_glimmox.h"
#include "support/wav_file.h"

using namespace testing_support;

namespace {

// An article whose first line rings the bell when the reader draws it.
std::string BellArticle() {
    std::string file =
        "\xFE"
        "BOA1\r\nbell\r\nme\r\n12\r\nring \x07 here\r\n";
    for (int i = 0; i < 11; ++i) file += "line\r\n";
    return file;
}

int16_t Sample(const Wav& wav, std::size_t frame) {
    int16_t s = 0;
    std::memcpy(&s, wav.data.data() + frame * wav.channels * 2, 2);
    return s;
}

// Zero crossings of the left channel over frames [first, first + count), as Hz.
double Pitch(const Wav& wav, std::size_t first, std::size_t count) {
    int crossings = 0;
    for (std::size_t f = first + 1; f < first + count; ++f)
        crossings += (Sample(wav, f - 1) > 0) != (Sample(wav, f) > 0);
    return crossings / 2.0 / (static_cast<double>(count) / wav.rate);
}

TEST(Speaker, TheBellSoundsInTheRecordingAtItsMoment) {
    for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(std::string("music ") + answer);
        const std::string dir = MakeTempDir(std::string("bell-") + answer);
        WriteFile(dir + "/GLIMMOX1.DAT", BellArticle());
        if (std::string(answer) == "y")
            std::filesystem::copy_file(BuildDir() + "/GLIMMOX1.S3M", dir + "/GLIMMOX1.S3M");
        const RunResult r =
            RunGlimmox({std::string("--keys=") + answer + ",Enter,Enter", "--audio=a.wav"}, dir);
        long long beepMs = -1;
        for (const TraceEvent& e : r.trace)
            if (e.kind == "beep") beepMs = e.ms;
        ASSERT_GE(beepMs, 0) << "the reader wrote the bell";
        const Wav wav = ReadWav(dir + "/a.wav");
        ASSERT_EQ(wav.bits, 16);
        const std::size_t at = static_cast<std::size_t>(beepMs * wav.rate / 1000);
        ASSERT_GT(wav.Frames(), at + wav.rate / 5);
        if (std::string(answer) == "n") {
            EXPECT_TRUE(wav.Silent(0, at)) << "nothing before the bell";
            EXPECT_NEAR(Pitch(wav, at, wav.rate / 10), 896, 40) << "the speaker's square tone";
            EXPECT_TRUE(wav.Silent(at + wav.rate / 2, wav.Frames())) << "a short tone";
        } else {
            // Over the music the tone is still there: the difference from
            // the same run without a bell is the speaker alone.
            WriteFile(dir + "/GLIMMOX1.DAT", BellArticle().replace(BellArticle().find('\x07'), 1, " "));
            RunGlimmox({"--keys=y,Enter,Enter", "--audio=b.wav"}, dir);
            const Wav plain = ReadWav(dir + "/b.wav");
            ASSERT_EQ(plain.Frames(), wav.Frames());
            int differing = 0;
            for (std::size_t f = at; f < at + wav.rate / 10; ++f)
                differing += Sample(wav, f) != Sample(plain, f);
            EXPECT_GT(differing, wav.rate / 20);
        }
    }
}

}  // namespace
