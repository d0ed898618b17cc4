// The terminal's input decoder: the byte sequences terminals send for keys,
// as PC keys, including sequences that arrive in pieces and a lone Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/term_input.h"

namespace {

using pc::KeyEvent;

constexpr int64_t MS = 1'000'000;

using Event = platform::TermEvent;
const Event UP{Event::Kind::WHEEL_UP, {}, {}};
const Event DOWN{Event::Kind::WHEEL_DOWN, {}, {}};

std::string Describe(const std::vector<Event>& events) {
    std::string out;
    for (const Event& e : events) {
        if (e.kind == Event::Kind::REPLY) {
            out += "{reply " + testing::PrintToString(e.reply) + "}";
            continue;
        }
        if (e.kind != Event::Kind::KEY) {
            out += e.kind == Event::Kind::WHEEL_UP ? "{wheel up}" : "{wheel down}";
            continue;
        }
        const KeyEvent& k = e.key;
        out += "{" + std::to_string(k.charCode) + "," + std::to_string(k.scanCode) +
               (k.isBreak ? ",break" : "") + "}";
    }
    return out;
}

std::vector<Event> DecodeAll(const std::string& bytes) {
    platform::InputDecoder decoder;
    std::vector<Event> events = platform::DecodeInput(decoder, bytes, 0);
    const std::vector<Event> late = platform::DecodeInput(decoder, "", platform::ESCAPE_TIMEOUT_NS);
    events.insert(events.end(), late.begin(), late.end());
    return events;
}

// An expected event: a key by its codes, or a wheel notch.
struct Expected {
    Expected(uint8_t charCode, uint8_t scanCode, bool isBreak = false)
        : event{Event::Kind::KEY, {charCode, scanCode, isBreak}, {}} {}
    Expected(const Event& e) : event(e) {}
    Event event;
};

std::string Describe(const std::vector<Expected>& expected) {
    std::vector<Event> events;
    for (const Expected& e : expected) events.push_back(e.event);
    return Describe(events);
}

struct Case {
    const char* bytes;
    std::vector<Expected> keys;
};

TEST(TerminalInput, SequencesBecomePcKeys) {
    const std::vector<Case> cases = {
        // Cursor block, CSI and SS3 forms, with xterm's modifier parameter.
        {"\x1B[A\x1B[B\x1B[C\x1B[D", {{0, 72}, {0, 80}, {0, 77}, {0, 75}}},
        {"\x1BOA\x1BOB\x1BOC\x1BOD", {{0, 72}, {0, 80}, {0, 77}, {0, 75}}},
        {"\x1B[1;5A\x1B[1;3B\x1B[1;2C\x1B[1;5D", {{0, 141}, {0, 160}, {0, 77}, {0, 115}}},
        {"\x1B[H\x1B[F\x1BOH\x1BOF", {{0, 71}, {0, 79}, {0, 71}, {0, 79}}},
        {"\x1B[1~\x1B[4~\x1B[7~\x1B[8~", {{0, 71}, {0, 79}, {0, 71}, {0, 79}}},
        {"\x1B[1;5H\x1B[1;5F", {{0, 119}, {0, 117}}},
        {"\x1B[5~\x1B[6~\x1B[2~\x1B[3~", {{0, 73}, {0, 81}, {0, 82}, {0, 83}}},
        {"\x1B[5;5~\x1B[6;5~\x1B[3;3~\x1B[2;5~", {{0, 132}, {0, 118}, {0, 163}, {0, 146}}},
        // Function keys: SS3 (xterm F1-F4), vt220 numbers, the Linux console.
        {"\x1BOP\x1BOQ\x1BOR\x1BOS", {{0, 59}, {0, 60}, {0, 61}, {0, 62}}},
        {"\x1B[11~\x1B[15~\x1B[17~\x1B[21~", {{0, 59}, {0, 63}, {0, 64}, {0, 68}}},
        {"\x1B[[A\x1B[[E", {{0, 59}, {0, 63}}},
        {"\x1B[23~\x1B[24~", {{0, 133}, {0, 134}}},
        {"\x1B[1;2P\x1B[1;5P\x1B[1;3P", {{0, 84}, {0, 94}, {0, 104}}},
        {"\x1B[15;2~\x1B[21;5~\x1B[21;3~", {{0, 88}, {0, 103}, {0, 113}}},
        {"\x1B[23;2~\x1B[24;5~\x1B[23;3~", {{0, 135}, {0, 138}, {0, 139}}},
        {"\x1BO2P", {{0, 84}}},
        // Enter (and the keypad's), Tab, Shift+Tab, Backspace.
        {"\r", {{13, 0x1C}}},
        {"\x1BOM", {{13, 0x1C}}},
        {"\t\x1B[Z", {{9, 0x0F}, {0, 15}}},
        {"\x7F\x08", {{8, 0x0E}, {8, 0x0E}}},
        // Characters, control characters, Alt as an Esc prefix.
        {"aZ 1", {{'a', 0x1E}, {'Z', 0x2C}, {' ', 0x39}, {'1', 0x02}}},
        {"\x01\x1A", {{1, 0x1E}, {26, 0x2C}}},
        {"\x03", {{3, 0x2E, true}}},
        {"\x1Bx\x1B\r", {{0, 0x2D}, {0, 0x1C}}},
        // UTF-8 from the user's layout, as code page 437 where it exists.
        {"\xC3\xA9\xC3\x84", {{130, 0}, {142, 0}}},
        {"\xE2\x82\xAC"
         "a",
         {{'a', 0x1E}}},
        // Newer keyboard protocols (kitty, xterm's modifyOtherKeys).
        {"\x1B[97;5u\x1B[13u\x1B[27;3;120~", {{1, 0x1E}, {13, 0x1C}, {0, 0x2D}}},
        // Reports and unknown sequences are swallowed whole.
        {"\x1B[?2026;2$yq", {{'q', 0x10}}},
        {"\x1B[I\x1B[O\x1B[200~b", {{'b', 0x30}}},
        {"\x1B[<0;10;5Mc", {{'c', 0x2E}}},
        // The mouse: SGR wheel notches (with modifiers too) become events;
        // buttons, releases, motion and the horizontal wheel are swallowed,
        // in the SGR form and the old one.
        {"\x1B[<64;10;5M\x1B[<65;1;1M\x1B[<80;3;3M", {UP, DOWN, UP}},
        {"\x1B[<0;10;5M\x1B[<0;10;5m\x1B[<35;2;2M\x1B[<66;2;2M\x1B[<64;2;2m", {}},
        {"\x1B[M`!!\x1B[Ma\xFF\xFF\x1B[M #!x", {UP, DOWN, {'x', 0x2D}}},
    };
    for (const Case& c : cases) {
        const auto keys = DecodeAll(c.bytes);
        EXPECT_EQ(Describe(keys), Describe(c.keys))
            << "bytes: " << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(TerminalInput, LoneEscIsTheEscKeyOnlyAfterTheTimeout) {
    platform::InputDecoder decoder;
    EXPECT_TRUE(platform::DecodeInput(decoder, "\x1B", 0).empty());
    EXPECT_EQ(platform::InputDeadlineNs(decoder), platform::ESCAPE_TIMEOUT_NS);
    EXPECT_TRUE(platform::DecodeInput(decoder, "", platform::ESCAPE_TIMEOUT_NS - 1).empty());
    EXPECT_EQ(Describe(platform::DecodeInput(decoder, "", platform::ESCAPE_TIMEOUT_NS)), "{27,1}");
    EXPECT_EQ(platform::InputDeadlineNs(decoder), 0);
}

TEST(TerminalInput, SequencesInPiecesAreJoined) {
    platform::InputDecoder decoder;
    EXPECT_TRUE(platform::DecodeInput(decoder, "\x1B", 0).empty());
    EXPECT_TRUE(platform::DecodeInput(decoder, "[1;", 10 * MS).empty());
    EXPECT_EQ(Describe(platform::DecodeInput(decoder, "5A", 20 * MS)), "{0,141}");
    EXPECT_TRUE(platform::DecodeInput(decoder, "\xC3", 30 * MS).empty());
    EXPECT_EQ(Describe(platform::DecodeInput(decoder, "\xA9", 31 * MS)), "{130,0}");
}

TEST(TerminalInput, TimeoutCountsFromTheFirstHeldByte) {
    platform::InputDecoder decoder;
    platform::DecodeInput(decoder, "\x1B", 0);
    EXPECT_TRUE(platform::DecodeInput(decoder, "[", 20 * MS).empty());
    EXPECT_EQ(Describe(platform::DecodeInput(decoder, "", 25 * MS)), "{0,26}");  // Alt+[
}

TEST(TerminalInput, LateBytesAfterAnEscAreKeysOfTheirOwn) {
    platform::InputDecoder decoder;
    platform::DecodeInput(decoder, "\x1B", 0);
    EXPECT_EQ(Describe(platform::DecodeInput(decoder, "[A", 30 * MS)), "{27,1}{91,26}{65,30}");
}

TEST(TerminalInput, BrokenSequencesAreDroppedAtTheTimeout) {
    platform::InputDecoder decoder;
    EXPECT_TRUE(platform::DecodeInput(decoder, "\x1B[1;5", 0).empty());
    EXPECT_TRUE(platform::DecodeInput(decoder, "", platform::ESCAPE_TIMEOUT_NS).empty());
    EXPECT_EQ(Describe(platform::DecodeInput(decoder, "A", platform::ESCAPE_TIMEOUT_NS + MS)), "{65,30}");
    EXPECT_TRUE(platform::DecodeInput(decoder, "\xE2\x82", 0).empty());
    EXPECT_EQ(Describe(platform::DecodeInput(decoder, "x", MS)),
              "{120,45}");  // the broken character is dropped
}

TEST(TerminalInput, EndlessSequenceIsDroppedWithoutWaitingForItsEnd) {
    platform::InputDecoder decoder;
    EXPECT_TRUE(platform::DecodeInput(decoder, "\x1B[" + std::string(100000, '1'), 0).empty());
    EXPECT_LT(decoder.pending.size(), 100u);
    EXPECT_EQ(Describe(platform::DecodeInput(decoder, "\x1B[A", MS)), "{0,72}");
}

TEST(TerminalInput, TwoEscsAreTwoKeys) {
    EXPECT_EQ(Describe(DecodeAll("\x1B\x1B")), "{27,1}{27,1}");
    EXPECT_EQ(Describe(DecodeAll("\x1B\x1B[A")), "{27,1}{0,72}");
}

}  // namespace
