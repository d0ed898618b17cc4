// The menus, driven through the real program with key lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/run_glimmox.h"

using namespace testing_support;

namespace {

// The leading "n" answers the start-up music question with no, so the keys in each list begin at
// the main menu, on its first item. The option goes in front of the caller's other arguments.
RunResult RunKeys(const std::string& keys, std::vector<std::string> more = {}) {
    more.insert(more.begin(), "--keys=n," + keys);
    return RunGlimmox(more);
}

// The visible letters of list row k (column 60 on), trailing blanks cut.
std::string Item(const Dump& d, int k) {
    // Rows count from 1: row 1 of the list is screen row 15, row 6 is screen row 20.
    std::string text = d.Chars(60, 14 + k, 15);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is the
    // empty string the tables use for unused rows.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The low four bits of the attribute are the foreground colour; the background and blink bits are
// dropped. In these menus 2 marks the selected row and 1 the others.
int Colour(const Dump& d, int k) {
    return d.Attr(60, 14 + k) & 0x0F;
}

// The blanks are kept here, so expected titles must be padded to the full 26 columns.
std::string Title(const Dump& d) {
    return d.Chars(55, 12, 26);
}

// The waits after the last key the program read.
std::vector<int> WaitsAfterLastKey(const std::vector<TraceEvent>& trace) {
    auto last =
        std::find_if(trace.rbegin(), trace.rend(), [](const TraceEvent& e) { return e.kind == "key"; });
    // The base of a reverse iterator points one past the element it finds, so the copy starts just
    // after the last key. With no key in the trace it is the whole trace.
    return Waits(std::vector<TraceEvent>(last.base(), trace.end()));
}

struct ListCase {
    const char* keys;
    std::vector<std::string> items;  // the six rows
    int selected;                    // the white row
    const char* title;               // row 12, columns 55-80
};

TEST(Menus, ListsAfterKeySequences) {
    // The table below holds pointers into this string, so it must live as long as the cases do.
    const std::string MAIN = "   m a i n   m e n u      ";
    const std::vector<std::string> mainItems = {"introduction", "articles",  "reviews",
                                                "the top ten",  "configure", "exit glimmox"};
    const std::vector<std::string> intro = {"introduction", "member list", "coders notes", "", "", ""};
    const std::vector<std::string> articles = {"text mode art", "trackers",      "vga palettes",
                                               "crunch time",   "parties & bbs", ""};
    // Selection wraps at both ends and passes over empty rows: "Up" goes from 1 to 6, and in the
    // three-row introduction list from 1 to 3. The letters H and P move like Up and Down, as their
    // character codes, 0x48 and 0x50, equal the scan codes of those arrows. Leaving a list with
    // Esc returns to the item that opened it: "Down,Enter,Esc" ends on row 2.
    const std::vector<ListCase> cases = {
        {"Up", mainItems, 6, MAIN.c_str()},
        {"Up,Down", mainItems, 1, MAIN.c_str()},
        {"H,H", mainItems, 5, MAIN.c_str()},
        {"P,P,P", mainItems, 4, MAIN.c_str()},
        {"Down*6", mainItems, 1, MAIN.c_str()},
        {"a,Left,Right,Home,End,PgUp,PgDn,F1,Space,1", mainItems, 1, MAIN.c_str()},
        {"Enter", intro, 1, "i n t r o d u c t i o n   "},
        {"Enter,Up", intro, 3, "i n t r o d u c t i o n   "},
        {"Enter,Up,Down", intro, 1, "i n t r o d u c t i o n   "},
        {"Enter,Esc", mainItems, 1, MAIN.c_str()},
        {"Down,Enter", articles, 1, "    a r t i c l e s       "},
        {"Down,Enter,Down*5", articles, 1, "    a r t i c l e s       "},
        {"Down,Enter,Esc", mainItems, 2, MAIN.c_str()},
        {"Down*2,Enter",
         {"arc", "drift", "tinsel", "inkwell", "glyphpad", ""},
         1,
         "     r e v i e w s        "},
        {"Down*4,Enter", {"turn music off", "fade speed 3", "", "", "", ""}, 1, "   c o n f i g u r e      "},
        {"Down*4,Enter,Down",
         {"turn music off", "fade speed 3", "", "", "", ""},
         2,
         "   c o n f i g u r e      "},
        {"Down*4,Enter,Esc", mainItems, 5, MAIN.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const RunResult r = RunKeys(c.keys);
        // A run that left the menu would end with "exit"; the screen checks below mean something
        // only while the menu is up.
        ASSERT_EQ(r.dump.end, "keys") << "the menu must still be waiting";
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(Item(r.dump, k), c.items[k - 1]) << "row " << k;
            // An unused row has no colour to hold, so only its text is checked.
            if (!c.items[k - 1].empty()) {
                EXPECT_EQ(Colour(r.dump, k), k == c.selected ? 2 : 1) << "row " << k;
            }
        }
        EXPECT_EQ(Title(r.dump), c.title);
        // Both colours must be back at their full values once the glows are over, in the 0 to 63
        // range of the DAC.
        EXPECT_EQ(r.dump.Dac(1), (std::vector<uint8_t>{42, 42, 42}));
        EXPECT_EQ(r.dump.Dac(2), (std::vector<uint8_t>{63, 63, 63}));
    }
}

TEST(Menus, TopTenPagesTurnAndComeBack) {
    // Three Downs reach "the top ten", Enter opens it on row 1, Up wraps to the page-turning row 6
    // and Enter turns the page. The new page starts on its first row again.
    const RunResult page2 = RunKeys("Down*3,Enter,Up,Enter");
    EXPECT_EQ(Item(page2.dump, 6), "less ...");
    EXPECT_EQ(Colour(page2.dump, 1), 2);
    EXPECT_EQ(Title(page2.dump), " t h e   t o p   t e n    ");
    // Esc on the second page goes back one page only, just as choosing row 6 there does.
    for (const char* back : {"Down*3,Enter,Up,Enter,Esc", "Down*3,Enter,Up,Enter,Up,Enter"}) {
        SCOPED_TRACE(back);
        const RunResult page1 = RunKeys(back);
        EXPECT_EQ(page1.dump.end, "keys");
        EXPECT_EQ(Item(page1.dump, 6), "more ...");
        EXPECT_EQ(Colour(page1.dump, 1), 2);
        EXPECT_EQ(Colour(page1.dump, 6), 1);
        // No title animation on the way back: the waits are the four glows at speed 7.
        EXPECT_EQ(WaitsAfterLastKey(page1.trace),
                  Join({Repeat(7, 22), Repeat(7, 42), Repeat(7, 42), Repeat(7, 22)}));
    }
    // The second Esc leaves the list, and the main menu still has its fourth item selected.
    const RunResult main = RunKeys("Down*3,Enter,Up,Enter,Esc,Esc");
    EXPECT_EQ(Item(main.dump, 4), "the top ten");
    EXPECT_EQ(Colour(main.dump, 4), 2);
    EXPECT_EQ(Title(main.dump), "   m a i n   m e n u      ");
}

TEST(Menus, SelectionMovesGlowAtTheFadeSpeedAndMenusAtSeven) {
    // One move is two glows of 22 waits, each wait at the starting fade speed of 3 ms.
    EXPECT_EQ(WaitsAfterLastKey(RunKeys("Down").trace), Join({Repeat(3, 22), Repeat(3, 22)}));
    const auto enter = WaitsAfterLastKey(RunKeys("Enter").trace);
    // Opening a menu takes 128 waits of 7 ms for the four glows, 896 ms, then 26 waits of 2 ms for
    // the title, as many as it has columns.
    EXPECT_EQ(enter, Join({Repeat(7, 22), Repeat(7, 42), Repeat(7, 42), Repeat(7, 22), Repeat(2, 26)}));
    const auto back = WaitsAfterLastKey(RunKeys("Enter,Esc").trace);
    EXPECT_EQ(back, Join({Repeat(7, 22), Repeat(7, 42), Repeat(7, 42), Repeat(7, 22), Repeat(2, 26)}));
}

TEST(Menus, FadeSpeedStepsAndTakesEffectAtTheNextMove) {
    // One Enter takes the speed from 3 to 5, six take it to 15 and the seventh is back at 3. The
    // 14 columns include the trailing blanks, so a digit left from "15" would show.
    const RunResult seven = RunKeys("Down*4,Enter,Down,Enter*7");
    EXPECT_EQ(seven.dump.Chars(60, 16, 14), "fade speed 3  ");
    EXPECT_EQ(Colour(seven.dump, 2), 2);
    const RunResult six = RunKeys("Down*4,Enter,Down,Enter*6");
    EXPECT_EQ(six.dump.Chars(60, 16, 14), "fade speed 15 ");
    EXPECT_TRUE(WaitsAfterLastKey(six.trace).empty()) << "stepping the speed runs no glow";
    // The new speed drives the next selection move; entering and leaving keep 7.
    const RunResult moved = RunKeys("Down*4,Enter,Down,Enter,Esc,Down");
    // Esc returns to item 5, and the Down after it is the first move at the new speed of 5.
    EXPECT_EQ(WaitsAfterLastKey(moved.trace), Join({Repeat(5, 22), Repeat(5, 22)}));
    const RunResult left = RunKeys("Down*4,Enter,Down,Enter,Esc");
    EXPECT_EQ(WaitsAfterLastKey(left.trace),
              Join({Repeat(7, 22), Repeat(7, 42), Repeat(7, 42), Repeat(7, 22), Repeat(2, 26)}));
}

TEST(Menus, LeavingTheMainMenu) {
    // Esc leaves from whichever of these rows is selected; "Up,Enter" wraps to the sixth item,
    // "exit glimmox", and chooses it.
    for (const char* keys : {"Esc", "Down*2,Esc", "Up,Enter"}) {
        SCOPED_TRACE(keys);
        const RunResult r = RunKeys(keys);
        EXPECT_EQ(r.dump.end, "exit");
        EXPECT_EQ(r.exitStatus, 0);
        // No glow: the exit sequence's 1 ms fade follows the key at once.
        const auto waits = WaitsAfterLastKey(r.trace);
        // front() on an empty list is undefined, so the test must stop here if there were no
        // waits.
        ASSERT_FALSE(waits.empty());
        EXPECT_EQ(waits.front(), 1);
    }
}

TEST(Menus, KeysTypedDuringGlowsAreKeptInOrder) {
    // All keys are queued before the first glow; each is handled in turn.
    const RunResult r = RunKeys("Down,Down,Enter,Down,Down,Esc");
    EXPECT_EQ(r.dump.end, "keys");
    EXPECT_EQ(Item(r.dump, 3), "reviews");
    EXPECT_EQ(Colour(r.dump, 3), 2);
}

TEST(Menus, TurnMusicOffWithoutMusicDoesNothing) {
    // The first row of the configure menu is chosen twice with no music playing: there is no glow,
    // and the row stays selected.
    const RunResult r = RunKeys("Down*4,Enter,Enter,Enter");
    EXPECT_EQ(r.dump.end, "keys");
    EXPECT_TRUE(WaitsAfterLastKey(r.trace).empty());
    EXPECT_EQ(Colour(r.dump, 1), 2);
}

}  // namespace
