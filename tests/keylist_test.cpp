/*
 * Feeds key-list strings to app::ParseKeyList and checks the pc::KeyEvent values that come back,
 * or the message when an item is refused. Accepted lists sit in one table that a single loop
 * walks; refused ones need just the text. Each call gets an empty vector and string, so no result
 * carries over.
 */
#include "app/keylist.h"

#include <gtest/gtest.h>

#include "pc/keys.h"

namespace {

struct KeyCase {
    const char* list;
    std::vector<pc::KeyEvent> keys;
};

// Sizes go first, so b[i] stays in range when b is the shorter list.
bool Same(const std::vector<pc::KeyEvent>& a, const std::vector<pc::KeyEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].charCode != b[i].charCode || a[i].scanCode != b[i].scanCode || a[i].isBreak != b[i].isBreak)
            return false;
    return true;
}

TEST(KeyList, ItemsBecomePcKeys) {
    // Key names ignore case (esc, ESC), but letters keep it: y and Y share scan code 0x15 and
    // differ in character. Character 0 leaves the scan code to tell keys apart, as with F1 (59)
    // and Shift+F1 (84).
    const std::vector<KeyCase> cases = {
        {"Enter", {{13, 0x1C}}},
        {"esc,ESC", {{27, 0x01}, {27, 0x01}}},
        {"Up,Down,Left,Right", {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
        {"Home,End,PgUp,PgDn,Ins,Del", {{0, 71}, {0, 79}, {0, 73}, {0, 81}, {0, 82}, {0, 83}}},
        {"F1,F10,F11,F12", {{0, 59}, {0, 68}, {0, 133}, {0, 134}}},
        {"Shift+F1,Ctrl+F1,Alt+F10", {{0, 84}, {0, 94}, {0, 113}}},
        {"Shift+F6", {{0, 89}}},
        {"y,Y,Shift+y", {{'y', 0x15}, {'Y', 0x15}, {'Y', 0x15}}},
        {"Alt+x", {{0, 0x2D}}},
        {"Ctrl+a", {{1, 0x1E}}},
        {"Space,Tab,Backspace,Comma", {{' ', 0x39}, {9, 0x0F}, {8, 0x0E}, {',', 0x33}}},
        {"*,/,1", {{'*', 0x09}, {'/', 0x35}, {'1', 0x02}}},
        {"Shift+1", {{'!', 0x02}}},
        {"Down*3", {{0, 80}, {0, 80}, {0, 80}}},
        {"q*2", {{'q', 0x10}, {'q', 0x10}}},
        {"Ctrl+C,Ctrl+Break", {{3, 0x2E, true}, {0, 0, true}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<pc::KeyEvent> keys;
        std::string error;
        ASSERT_TRUE(app::ParseKeyList(c.list, keys, error)) << c.list << ": " << error;
        EXPECT_TRUE(Same(keys, c.keys)) << c.list;
    }
}

TEST(KeyList, BadItemsAreNamed) {
    for (const char* bad : {"Enterr", "F13", "F0", "F1111111111113", "Hyper+a", "Down*0", "Down*99999999999",
                            "a,,b", "Ctrl+1", "é", "Down*x1"}) {
        std::vector<pc::KeyEvent> keys;
        std::string error;
        EXPECT_FALSE(app::ParseKeyList(bad, keys, error)) << bad;
        EXPECT_NE(error.find("--keys"), std::string::npos) << error;
    }
    std::vector<pc::KeyEvent> keys;
    std::string error;
    // The message must quote the refused item, not the valid Up before it.
    app::ParseKeyList("Up,Sideways", keys, error);
    EXPECT_NE(error.find("'Sideways'"), std::string::npos) << error;
}

}  // namespace
