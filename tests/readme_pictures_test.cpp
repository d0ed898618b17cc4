// The README shows the magazine as its window does: every picture it names
// is there, a PNG at the window's 4:3 and at least the size it opens at.
#include <gtest/gtest.h>

#include <regex>

#include "support/run_glimmox.h"

using namespace testing_support;

namespace {

uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(ReadmePictures, AreTheWindowsFourToThreeFrames) {
    const std::string readme = ReadFile(SourceDir() + "/README.md");
    const std::regex picture(R"(\]\((docs/screenshots/[a-z0-9_-]+\.png)\))");
    int count = 0;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), picture); it != std::sregex_iterator();
         ++it) {
        const std::string path = (*it)[1];
        const std::string png = ReadFile(SourceDir() + "/" + path);
        ASSERT_GE(png.size(), 24u) << path;
        ASSERT_EQ(png.substr(1, 3), "PNG") << path;
        const uint32_t width = BigEndian(png, 16), height = BigEndian(png, 20);
        if (path.find("terminal") != std::string::npos) {
            EXPECT_GE(width, 640u) << path;  // an xterm's own cells
        } else {
            EXPECT_EQ(width * 3, height * 4) << path << " is " << width << " x " << height;
            EXPECT_GE(width, 1280u) << path;
        }
        ++count;
    }
    EXPECT_GE(count, 6) << "the question, the menu, an article, the gallery, the closing picture, a terminal";
}

}  // namespace
