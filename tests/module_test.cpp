// The module as the build writes it, played through libxmp, the
// library that mixes it in the magazine.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string MODULE_PATH = std::string(GLIMMOX_BUILD_DIR) + "/GLIMMOX1.S3M";
const std::string SONG_PATH = std::string(GLIMMOX_SOURCE_DIR) + "/content/music/glimmox1.song";
constexpr int RATE = 44100;
constexpr int MIN_CHANNELS = 4;
constexpr int MIN_SONG_MS = 90000;
// 44100 / 10 = 4410 frames, or 8820 samples in stereo.
constexpr int WINDOW_FRAMES = RATE / 10;  // 100 ms
constexpr double SILENCE_RMS = 200;       // about -44 dBFS
constexpr int FULL_SCALE = 32767;
// 600 s at 44100 Hz are 26,460,000 frames, which still fits the int in which the product is worked
// out.
constexpr std::size_t MAX_FRAMES = 600 * RATE;  // a song that never loops stops here

// What the song source says the module holds.
struct SongCounts {
    int channels = 0;
    int instruments = 0;
    int orders = 0;
};

SongCounts CountSong() {
    SongCounts counts;
    // A song file that cannot be opened leaves all counts at 0, which the minimum channel count in
    // the test then reports.
    std::ifstream stream(SONG_PATH);
    std::string line;
    while (std::getline(stream, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "channel") ++counts.channels;
        if (key == "instrument") ++counts.instruments;
        // Only order lines are read past their first word. "order 0 1 2" adds 3, and several order
        // lines add up.
        if (key != "order") continue;
        std::string order;
        while (words >> order) ++counts.orders;
    }
    return counts;
}

struct Rendering {
    std::vector<std::int16_t> samples;  // interleaved stereo
    // 0 also stands for "has not looped", which is why the loop test asserts that it is greater
    // than 0.
    std::size_t loopFrame = 0;          // first frame after the song jumped back
};

// Plays frame by frame until `extraSeconds` after the song's first loop.
Rendering Render(xmp_context context, double extraSeconds, int soloChannel = -1) {
    // Starts and ends the player itself, so one loaded context can be rendered again and again,
    // each time from the beginning of the song.
    Rendering result;
    EXPECT_EQ(xmp_start_player(context, RATE, 0), 0);
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    // With the default of -1 the loop does not run and all channels sound. The muting comes after
    // xmp_start_player because it acts on the running player.
    for (int channel = 0; soloChannel >= 0 && channel < info.mod->chn; ++channel) {
        xmp_channel_mute(context, channel, channel == soloChannel ? 0 : 1);
    }
    const std::size_t extraFrames = static_cast<std::size_t>(extraSeconds * RATE);
    xmp_frame_info frame;
    while (result.samples.size() / 2 < MAX_FRAMES && xmp_play_frame(context) == 0) {
        xmp_get_frame_info(context, &frame);
        // The position is taken before this frame's buffer is added, so it marks the first sound
        // after the jump. Only the first loop counts; later ones leave it alone.
        if (frame.loop_count > 0 && result.loopFrame == 0) result.loopFrame = result.samples.size() / 2;
        // With 4 extra seconds, 176,400 more frames are kept. With 0 the loop ends here at once,
        // and the result holds exactly one pass of the song.
        if (result.loopFrame > 0 && result.samples.size() / 2 >= result.loopFrame + extraFrames) break;
        const auto* buffer = static_cast<const std::int16_t*>(frame.buffer);
        // buffer_size counts bytes, so half of it is the number of 16-bit samples, left and right
        // together.
        result.samples.insert(result.samples.end(), buffer, buffer + frame.buffer_size / 2);
    }
    xmp_end_player(context);
    return result;
}

double Rms(const std::vector<std::int16_t>& samples, std::size_t firstFrame, std::size_t frames) {
    double energy = 0;
    // Frame n starts at sample 2 * n. Samples past the end are left out of the sum but still
    // counted in the divisor, so they weigh as silence. frames must not be 0.
    for (std::size_t i = 2 * firstFrame; i < 2 * (firstFrame + frames) && i < samples.size(); ++i) {
        energy += static_cast<double>(samples[i]) * samples[i];
    }
    return std::sqrt(energy / static_cast<double>(2 * frames));
}

// The start of the quietest 100 ms from firstFrame to lastFrame, and its level.
double QuietestWindow(const std::vector<std::int16_t>& samples, std::size_t firstFrame, std::size_t lastFrame,
                      double& seconds) {
    // Higher than any level 16-bit samples can reach, so the first window always replaces it. If
    // no whole window fits, it is returned as it is and seconds stays unchanged.
    double quietest = 1e9;
    // The windows lie end to end, and a last part shorter than 100 ms is not measured. A shorter
    // gap that falls across two windows is weakened by the sound around it.
    for (std::size_t at = firstFrame; at + WINDOW_FRAMES <= lastFrame; at += WINDOW_FRAMES) {
        const double level = Rms(samples, at, WINDOW_FRAMES);
        if (level < quietest) {
            quietest = level;
            seconds = static_cast<double>(at) / RATE;
        }
    }
    return quietest;
}

class ModuleTest : public testing::Test {
  protected:
    void SetUp() override {
        context = xmp_create_context();
        ASSERT_EQ(xmp_load_module(context, MODULE_PATH.c_str()), 0) << MODULE_PATH;
        // The info points into the loaded module, so it may be used only until TearDown releases
        // that module.
        xmp_get_module_info(context, &info);
    }
    void TearDown() override {
        xmp_release_module(context);
        xmp_free_context(context);
    }
    xmp_context context = nullptr;
    xmp_module_info info{};
};

TEST_F(ModuleTest, LibxmpReadsAScreamTracker3ModuleWithTheSongsChannelsOrdersAndSamples) {
    xmp_test_info test;
    ASSERT_EQ(xmp_test_module(MODULE_PATH.c_str(), &test), 0);
    EXPECT_NE(std::string(test.type).find("Scream Tracker 3"), std::string::npos) << test.type;
    EXPECT_NE(std::string(info.mod->type).find("Scream Tracker 3"), std::string::npos) << info.mod->type;

    const SongCounts song = CountSong();
    EXPECT_GE(song.channels, MIN_CHANNELS);
    EXPECT_EQ(info.mod->chn, song.channels);
    EXPECT_EQ(info.mod->ins, song.instruments);
    // In a Scream Tracker 3 order list 0xfe is a marker to skip and 0xff the end, so only entries
    // below them name patterns and can match the song's count.
    const int orders = static_cast<int>(std::count_if(info.mod->xxo, info.mod->xxo + info.mod->len,
                                                      [](unsigned char order) { return order < 0xfe; }));
    EXPECT_EQ(orders, song.orders);
    for (int i = 0; i < info.mod->smp; ++i) EXPECT_GT(info.mod->xxs[i].len, 0) << "sample " << i + 1;
}

TEST_F(ModuleTest, PlaysNinetySecondsAndMoreThenLoopsWithoutAGap) {
    ASSERT_GE(info.num_sequences, 1);
    EXPECT_GE(info.seq_data[0].duration, MIN_SONG_MS);

    const Rendering song = Render(context, 4.0);
    ASSERT_GT(song.loopFrame, 0u) << "the song never loops";
    EXPECT_NEAR(static_cast<double>(song.loopFrame) / RATE, info.seq_data[0].duration / 1000.0, 0.1);
    double at = 0;
    const std::size_t end = song.samples.size() / 2;
    // The search begins half a second in and runs through the 4 seconds after the jump, so a gap
    // at the loop point is inside the range.
    const double quietest = QuietestWindow(song.samples, RATE / 2, end, at);
    EXPECT_GT(quietest, SILENCE_RMS) << "silence at " << at << " s; the loop is at "
                                     << static_cast<double>(song.loopFrame) / RATE << " s";
}

TEST_F(ModuleTest, SoundsWithoutClippingAndEveryChannelIsHeard) {
    const Rendering whole = Render(context, 0);
    const std::size_t frames = whole.samples.size() / 2;
    ASSERT_GT(frames, static_cast<std::size_t>(RATE));
    // The comparison takes its arguments as int, where the absolute value of -32768 fits; as a
    // 16-bit number it would not.
    const std::int16_t loudest = *std::max_element(whole.samples.begin(), whole.samples.end(),
                                                   [](int a, int b) { return std::abs(a) < std::abs(b); });
    // Full scale itself already counts as clipping, so both 32767 and -32768 fail.
    EXPECT_LT(std::abs(loudest), FULL_SCALE) << "the mix clips";
    EXPECT_GT(Rms(whole.samples, 0, frames), 10 * SILENCE_RMS);

    for (int channel = 0; channel < info.mod->chn; ++channel) {
        // Each solo is a new pass through the whole song, and its level is the average over that
        // pass. A channel that rests for long stretches has to be louder where it plays.
        const Rendering solo = Render(context, 0, channel);
        EXPECT_GT(Rms(solo.samples, 0, solo.samples.size() / 2), SILENCE_RMS) << "channel " << channel + 1;
    }
}

}  // namespace
