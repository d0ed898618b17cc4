// The sound kit's option parser: every letter, the value rules, the forms it
// refuses and the messages it gives.
#include "music/kit_options.h"

#include <gtest/gtest.h>

#include <string>

#include "music/kit_messages.h"

using namespace music;

namespace {

// Compares field by field, so a setting added to SoundSettings must be added here too, or the
// option table cannot notice a change to it. The tests write EXPECT_TRUE(a == b) because EXPECT_EQ
// compares inside gtest's own templates, where an operator from this unnamed namespace is not
// found.
bool operator==(const SoundSettings& a, const SoundSettings& b) {
    return a.device == b.device && a.port == b.port && a.irq == b.irq && a.dma == b.dma &&
           a.mixingRate == b.mixingRate && a.outputMode == b.outputMode && a.useEms == b.useEms &&
           a.modSpeedOnly == b.modSpeedOnly && a.twoVoicesPerChannel == b.twoVoicesPerChannel;
}

// Lambdas without captures convert to the plain function pointer. A null expect demands untouched
// defaults, for accepted options such as -v as well as for refused ones.
struct OptionCase {
    const char* option;
    KitError error;
    void (*expect)(SoundSettings&);  // the change from the defaults; null for none
};

// A value that does not parse becomes 0. Port, irq, dma and rate store that 0, while the device
// refuses it because it takes 1 to 5. Output letters work from left to right: in -o8m1s the 1
// replaces the 8 and the s replaces the m. A bad letter drops the whole option, so -o8x does not
// leave 8-bit output set.
const OptionCase OPTION_CASES[] = {
    {"-s1", KitError::NONE, [](SoundSettings& s) { s.device = 1; }},
    {"/s4", KitError::NONE, [](SoundSettings& s) { s.device = 4; }},
    {"-s5", KitError::NONE, [](SoundSettings& s) { s.device = 5; }},
    {"-s0", KitError::ILLEGAL_SOUND_DEVICE, nullptr},
    {"-s6", KitError::ILLEGAL_SOUND_DEVICE, nullptr},
    {"-s", KitError::ILLEGAL_SOUND_DEVICE, nullptr},    // no value counts as 0
    {"-s4x", KitError::ILLEGAL_SOUND_DEVICE, nullptr},  // does not parse whole: 0
    {"-s+4", KitError::ILLEGAL_SOUND_DEVICE, nullptr},
    {"-p220", KitError::NONE, [](SoundSettings& s) { s.port = 0x220; }},
    {"-pA0f", KitError::NONE, [](SoundSettings& s) { s.port = 0xA0F; }},
    {"-p22g", KitError::NONE, [](SoundSettings& s) { s.port = 0; }},
    {"-i7", KitError::NONE, [](SoundSettings& s) { s.irq = 7; }},
    {"-i", KitError::NONE, [](SoundSettings& s) { s.irq = 0; }},
    {"-d1", KitError::NONE, [](SoundSettings& s) { s.dma = 1; }},
    {"-d0x1", KitError::NONE, [](SoundSettings& s) { s.dma = 0; }},
    {"-m22050", KitError::NONE, [](SoundSettings& s) { s.mixingRate = 22050; }},
    {"-m22k", KitError::NONE, [](SoundSettings& s) { s.mixingRate = 0; }},
    {"-m99999999999", KitError::NONE, [](SoundSettings& s) { s.mixingRate = 0; }},  // too long to parse
    {"-o8", KitError::NONE, [](SoundSettings& s) { s.outputMode = OUTPUT_8BIT; }},
    {"-o1s", KitError::NONE, [](SoundSettings& s) { s.outputMode = OUTPUT_16BIT | OUTPUT_STEREO; }},
    {"-om8", KitError::NONE, [](SoundSettings& s) { s.outputMode = OUTPUT_MONO | OUTPUT_8BIT; }},
    {"-o8m1s", KitError::NONE,
     [](SoundSettings& s) { s.outputMode = OUTPUT_16BIT | OUTPUT_STEREO; }},  // the later wins
    {"-o", KitError::NONE, nullptr},
    {"-o8x", KitError::INVALID_OUTPUT_MODE_CHARACTER, nullptr},
    {"-oS", KitError::INVALID_OUTPUT_MODE_CHARACTER, nullptr},
    {"-e", KitError::NONE, [](SoundSettings& s) { s.useEms = false; }},
    {"-t", KitError::NONE, [](SoundSettings& s) { s.modSpeedOnly = true; }},
    {"-u", KitError::NONE, [](SoundSettings& s) { s.twoVoicesPerChannel = true; }},
    {"-v", KitError::NONE, nullptr},
    {"-vanything", KitError::NONE, nullptr},
    {"-S4", KitError::UNKNOWN_OPTION_CHARACTER, nullptr},  // letters are lower case
    {"-x", KitError::UNKNOWN_OPTION_CHARACTER, nullptr},
    {"-", KitError::UNKNOWN_OPTION_CHARACTER, nullptr},
    {"/", KitError::UNKNOWN_OPTION_CHARACTER, nullptr},
    {"s4", KitError::INVALID_COMMAND_LINE_OPTION, nullptr},
    {"", KitError::INVALID_COMMAND_LINE_OPTION, nullptr},
    {"\\s4", KitError::INVALID_COMMAND_LINE_OPTION, nullptr},
    {" -s4", KitError::INVALID_COMMAND_LINE_OPTION, nullptr},
};

TEST(KitOptions, EachOptionChangesOnlyItsOwnSettingOrIsRefused) {
    for (const OptionCase& c : OPTION_CASES) {
        SoundSettings settings;
        EXPECT_EQ(ApplyKitOption(c.option, settings), c.error) << '"' << c.option << '"';
        // The expectation is the defaults plus the one change, so the comparison also fails when
        // an option touches a setting that is not its own.
        SoundSettings expected;
        if (c.expect) c.expect(expected);
        EXPECT_TRUE(settings == expected) << '"' << c.option << '"';
    }
}

// The option table builds its expectations from the same default constructor and would accept a
// wrong default on both sides, so the values are pinned here.
TEST(KitOptions, DefaultsAreDetectionUnsetValuesAnd44100Hz) {
    const SoundSettings s;
    EXPECT_EQ(s.device, DEVICE_DETECT);
    EXPECT_EQ(s.port, VALUE_UNSET);
    EXPECT_EQ(s.irq, VALUE_UNSET);
    EXPECT_EQ(s.dma, VALUE_UNSET);
    EXPECT_EQ(s.mixingRate, 44100);
    EXPECT_EQ(s.outputMode, 0);  // the device's own
    EXPECT_TRUE(s.useEms);
}

TEST(KitOptions, ListTakesBlankSeparatedOptionsAndStopsAtTheFirstRefused) {
    SoundSettings s;
    // Leading, trailing and repeated blanks are skipped. The port is read as hexadecimal, so -p240
    // gives 0x240, while the other numbers are decimal.
    EXPECT_EQ(ApplyKitOptionList("  -s4   -p240 -i5 -d1  -m22050 ", s), KitError::NONE);
    EXPECT_EQ(s.device, 4);
    EXPECT_EQ(s.port, 0x240);
    EXPECT_EQ(s.irq, 5);
    EXPECT_EQ(s.dma, 1);
    EXPECT_EQ(s.mixingRate, 22050);

    SoundSettings t;
    EXPECT_EQ(ApplyKitOptionList("-s3 -q -s5", t), KitError::UNKNOWN_OPTION_CHARACTER);
    EXPECT_EQ(t.device, 3);  // taken before the refusal; the rest is not read
    // The same settings are used again: -s3 is accepted, then s5 is refused for its missing - or
    // /.
    EXPECT_EQ(ApplyKitOptionList("-s3 s5", t), KitError::INVALID_COMMAND_LINE_OPTION);
    SoundSettings u;
    EXPECT_EQ(ApplyKitOptionList("", u), KitError::NONE);
    EXPECT_EQ(ApplyKitOptionList("   ", u), KitError::NONE);
    // Both blank lists ran on u, so neither may have changed a default.
    EXPECT_TRUE(u == SoundSettings{});
}

// The result 0 stands for a bad value and for a real zero alike, so a caller cannot tell the two
// apart.
TEST(KitOptions, ValuesThatDoNotParseCountAsZero) {
    EXPECT_EQ(ParseKitDecimal("44100"), 44100);
    EXPECT_EQ(ParseKitDecimal("007"), 7);
    EXPECT_EQ(ParseKitDecimal("2147483647"), 2147483647);
    // A sign, a blank or a trailing letter spoils the whole text instead of ending the number
    // there. 2147483647 is the largest signed 32-bit value; one more gives 0 and does not wrap to
    // a negative number.
    for (const char* bad : {"", "4 4", "-5", "+5", "12a", "0x10", "2147483648", "99999999999999999999"})
        EXPECT_EQ(ParseKitDecimal(bad), 0) << bad;
    EXPECT_EQ(ParseKitHex("220"), 0x220);
    EXPECT_EQ(ParseKitHex("fF"), 0xFF);
    EXPECT_EQ(ParseKitHex("7fffffff"), 0x7FFFFFFF);
    // Hexadecimal has the same upper limit: 7fffffff parses and 80000000, one more, gives 0.
    // Prefixes are refused because $ and x are not hexadecimal digits.
    for (const char* bad : {"", "$220", "0x220", "22 0", "80000000"}) EXPECT_EQ(ParseKitHex(bad), 0) << bad;
}

TEST(KitMessages, CodedMessagesAreInCodeOrderAndTheOthersFollow) {
    EXPECT_EQ(KitErrorMessage(KitError::UNDEFINED), "Undefined error");
    // The table is indexed by the error code itself, so a message inserted or removed in the coded
    // part would shift the ones after it. Entries 13, 23 and 31 are sampled to catch that.
    EXPECT_EQ(KitErrorMessages[13], "Unable to open file");
    EXPECT_EQ(KitErrorMessages[23], "File does not exist");
    EXPECT_EQ(KitErrorMessages[LAST_CODED_ERROR], "Unable to write file");
    EXPECT_EQ(LAST_CODED_ERROR, 31);
    EXPECT_EQ(KitErrorMessage(KitError::UNKNOWN_MODULE_FORMAT), "Unknown module format");
    EXPECT_EQ(KitErrorMessage(KitError::INVALID_COMMAND_LINE_OPTION), "Invalid command line option");
    EXPECT_EQ(KitErrorMessage(KitError::ILLEGAL_SOUND_DEVICE), "Illegal Sound Device");
    EXPECT_EQ(KitErrorMessage(KitError::INVALID_OUTPUT_MODE_CHARACTER), "Invalid output mode character");
    EXPECT_EQ(KitErrorMessage(KitError::UNKNOWN_OPTION_CHARACTER), "Unknown option character");
    EXPECT_EQ(KitErrorMessage(KitError::UNABLE_TO_DETECT_DEVICE_VALUES),
              "Unable to detect Sound Device values");
    EXPECT_EQ(KitErrorMessage(KitError::UNABLE_TO_DETECT_DEVICE), "Unable to detect Sound Device");
    // COUNT is the bound of this walk, so a new error has to stand before it for its message to be
    // checked.
    for (int i = 1; i < static_cast<int>(KitError::COUNT); ++i)
        EXPECT_FALSE(KitErrorMessages[i].empty()) << i;
}

// The arguments are DOS error numbers. 2 to 5 have messages of their own; 100 samples the rest,
// which fall back to the general message.
TEST(KitMessages, FailedOpensMapOntoTheNearestMessage) {
    EXPECT_EQ(KitErrorOfDosOpen(2), KitError::FILE_DOES_NOT_EXIST);
    EXPECT_EQ(KitErrorOfDosOpen(3), KitError::INVALID_PATH);
    EXPECT_EQ(KitErrorOfDosOpen(4), KitError::TOO_MANY_OPEN_FILES);
    EXPECT_EQ(KitErrorOfDosOpen(5), KitError::ACCESS_DENIED);
    EXPECT_EQ(KitErrorOfDosOpen(100), KitError::UNABLE_TO_OPEN_FILE);
}

}  // namespace
