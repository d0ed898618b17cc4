// The sound kit's header check: the format from the header alone, and a
// file that ends before the parts its header declares.
#include "music/module_check.h"

#include <gtest/gtest.h>
#include <xmp.h>

#include <filesystem>
#include <string>

#include "support/run_glimmox.h"
#include "support/tiny_modules.h"

using namespace music;
using namespace testing_support;

namespace {

// The size goes along with the pointer because the data may hold zero bytes and may be cut
// anywhere; an empty string is passed as size 0.
ModuleCheck Check(const std::string& bytes) {
    return CheckModule(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool LibxmpLoads(const std::string& bytes) {
    // libxmp returns 0 when it recognises the bytes as a module. This needs no player context, so
    // there is nothing to release afterwards.
    xmp_test_info info{};
    return xmp_test_module_from_memory(bytes.data(), static_cast<long>(bytes.size()), &info) == 0;
}

// An XM or IT file that libxmp would play, padded past both tag offsets.
std::string Padded(std::string head) {
    // The zero bytes put something readable but wrong at both tag offsets. The refusal then rests
    // on the missing tags and not on the file being too short.
    head.resize(2048, '\0');
    return head;
}

TEST(ModuleCheck, FixturesAreModulesLibxmpPlays) {
    // The later tests build on this: if libxmp takes the fixtures, a refusal of a changed copy
    // comes from the change and not from a faulty fixture.
    EXPECT_TRUE(LibxmpLoads(TinyS3m()));
    EXPECT_TRUE(LibxmpLoads(TinyMod()));
}

TEST(ModuleCheck, FormatIsToldByTheTagAtItsOffset) {
    struct Case {
        std::string name, bytes;
        ModuleFormat format;
        KitError error;
    };
    std::string s3mWithModTag = TinyS3m();
    // A length of 1200 leaves room for the four tag bytes at 1080 to 1083. With both tags in
    // place, the S3M tag has to win.
    s3mWithModTag.resize(1200, '\0');
    s3mWithModTag.replace(1080, 4, "M.K.");
    std::string s3mTagElsewhere = TinyS3m();
    // Bytes 40 to 47 end up as "SCRMSCRX": the right tag is present, but four bytes too early, so
    // a search through the header would wrongly accept it.
    s3mTagElsewhere.replace(44, 4, "SCRX");
    s3mTagElsewhere.replace(40, 4, "SCRM");
    const Case cases[] = {
        {"S3M", TinyS3m(), ModuleFormat::S3M, KitError::NONE},
        {"S3M with a MOD tag too", s3mWithModTag, ModuleFormat::S3M, KitError::NONE},
        {"SCRM not at 44", s3mTagElsewhere, ModuleFormat::UNKNOWN, KitError::UNKNOWN_MODULE_FORMAT},
        {"M.K.", TinyMod("M.K.", 4), ModuleFormat::MOD, KitError::NONE},
        {"M!K!", TinyMod("M!K!", 4), ModuleFormat::MOD, KitError::NONE},
        {"FLT4", TinyMod("FLT4", 4), ModuleFormat::MOD, KitError::NONE},
        {"FLT8", TinyMod("FLT8", 8), ModuleFormat::MOD, KitError::NONE},
        {"4CHN", TinyMod("4CHN", 4), ModuleFormat::MOD, KitError::NONE},
        {"6CHN", TinyMod("6CHN", 6), ModuleFormat::MOD, KitError::NONE},
        {"8CHN", TinyMod("8CHN", 8), ModuleFormat::MOD, KitError::NONE},
        {"16CH", TinyMod("16CH", 16), ModuleFormat::MOD, KitError::NONE},
        {"0CHN", TinyMod("0CHN", 4), ModuleFormat::UNKNOWN, KitError::UNKNOWN_MODULE_FORMAT},
        {"m.k.", TinyMod("m.k.", 4), ModuleFormat::UNKNOWN, KitError::UNKNOWN_MODULE_FORMAT},
        {"XM", Padded("Extended Module: tiny tune"), ModuleFormat::UNKNOWN, KitError::UNKNOWN_MODULE_FORMAT},
        {"IT", Padded("IMPMtiny tune"), ModuleFormat::UNKNOWN, KitError::UNKNOWN_MODULE_FORMAT},
        {"empty", "", ModuleFormat::UNKNOWN, KitError::UNKNOWN_MODULE_FORMAT},
        {"text", "GLIMMOX1.S3M is not here\r\n", ModuleFormat::UNKNOWN, KitError::UNKNOWN_MODULE_FORMAT},
    };
    for (const Case& c : cases) {
        const ModuleCheck check = Check(c.bytes);
        EXPECT_EQ(check.format, c.format) << c.name;
        EXPECT_EQ(check.error, c.error) << c.name;
    }
}

TEST(ModuleCheck, ModTagsNameTheirChannels) {
    // A result of 0 means that the tag names no MOD. The two-digit form runs up to 32 and takes no
    // leading zero, so 33CH and 09CH give 0, and nine channels are written 9CHN.
    const std::pair<const char*, int> tags[] = {
        {"M.K.", 4},  {"M!K!", 4}, {"FLT4", 4}, {"FLT8", 8}, {"1CHN", 1}, {"9CHN", 9}, {"10CH", 10},
        {"32CH", 32}, {"33CH", 0}, {"09CH", 0}, {"CD81", 8}, {"OKTA", 8}, {"MK..", 0}, {"\0\0\0\0", 0}};
    for (const auto& [tag, channels] : tags)
        EXPECT_EQ(ModChannelsOfTag(reinterpret_cast<const uint8_t*>(tag)), channels) << tag;
}

// Every cut of a valid file is refused, and only from the bytes it has:
// short of the tag the format is unknown, past it the file ended early.
TEST(ModuleCheck, EveryTruncationIsRefused) {
    for (const auto& [name, full, tagEnd] : {std::tuple{"S3M", TinyS3m(), S3M_TAG_OFFSET + 4},
                                             std::tuple{"MOD", TinyMod(), MOD_TAG_OFFSET + 4}}) {
        // The full size itself is left out, as that file is valid. Since even a cut of one byte
        // must be refused, the fixtures may carry no spare bytes at their end.
        for (std::size_t size = 0; size < full.size(); ++size) {
            const std::string cut = full.substr(0, size);  // its own buffer: a read past it is caught
            const ModuleCheck check = Check(cut);
            // With the S3M tag at 44, a cut to 47 bytes is still an unknown format, while 48 bytes
            // hold the whole tag and count as a file that ended early. For a MOD the step lies
            // between 1083 and 1084.
            const KitError expected =
                size < tagEnd ? KitError::UNKNOWN_MODULE_FORMAT : KitError::UNEXPECTED_END_OF_FILE;
            // ASSERT ends the test at the first wrong size, so one fault does not print a failure
            // for each further cut.
            ASSERT_EQ(check.error, expected) << name << " cut to " << size;
        }
    }
}

TEST(ModuleCheck, DeclaredPartsPastTheEndAreFound) {
    // Stores a 16-bit value low byte first, as S3M does. The module is taken by value, so each
    // check starts from an unharmed copy and carries exactly one change.
    auto withWord = [](std::string m, std::size_t at, unsigned v) {
        m[at] = static_cast<char>(v & 0xFF);
        m[at + 1] = static_cast<char>(v >> 8);
        return m;
    };
    const std::string s3m = TinyS3m();
    EXPECT_EQ(Check(withWord(s3m, 0x20, 0xFFFF)).error, KitError::UNEXPECTED_END_OF_FILE);  // orders
    EXPECT_EQ(Check(withWord(s3m, 0x22, 0xFFFF)).error, KitError::UNEXPECTED_END_OF_FILE);  // instruments
    EXPECT_EQ(Check(withWord(s3m, 0x24, 0xFFFF)).error, KitError::UNEXPECTED_END_OF_FILE);  // patterns
    EXPECT_EQ(Check(withWord(s3m, 0x62, 0xFFFF)).error,
              KitError::UNEXPECTED_END_OF_FILE);  // instrument pointer
    EXPECT_EQ(Check(withWord(s3m, 0x64, 0xFFFF)).error, KitError::UNEXPECTED_END_OF_FILE);  // pattern pointer
    EXPECT_EQ(Check(withWord(s3m, 0x64, 0)).error, KitError::NONE);  // an empty pattern
    std::string longSample = s3m;
    longSample[0x70 + 0x12] = 1;  // sample length + 64 KiB
    EXPECT_EQ(Check(longSample).error, KitError::UNEXPECTED_END_OF_FILE);
    std::string sixteenBit = s3m;
    // 5 is 1 for the loop plus 4 for 16-bit samples. The length counts samples, not bytes, so the
    // same number now needs twice the room, which the fixture does not have.
    sixteenBit[0x70 + 0x1F] = 5;  // looped 16-bit: twice the bytes
    EXPECT_EQ(Check(sixteenBit).error, KitError::UNEXPECTED_END_OF_FILE);

    std::string mod = TinyMod();
    // Byte 952 is the first entry of the order list. Naming pattern 1 there means that patterns 0
    // and 1 must both be in the file.
    mod[952] = 1;  // the order list names a pattern the file lacks
    EXPECT_EQ(Check(mod).error, KitError::UNEXPECTED_END_OF_FILE);
}

TEST(ModuleCheck, TheBuiltModuleIsAScreamTracker3ModuleWithAllItsParts) {
    const std::string path = BuildDir() + "/GLIMMOX1.S3M";
    // Without this a missing build product would show up only as an unknown format.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const ModuleCheck check = Check(ReadFile(path));
    EXPECT_EQ(check.format, ModuleFormat::S3M);
    EXPECT_EQ(check.error, KitError::NONE);
}

}  // namespace
