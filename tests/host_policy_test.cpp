// The host keys and the F1 help, one rule for every platform: a break
// always breaks, a host key closes the help and acts, any other key closes
// the help and goes no further (or, with no help shown, to the magazine).
#include "pc/host_policy.h"

#include <gtest/gtest.h>

#include "app/keylist.h"
#include "pc/machine.h"
#include "pc/sound_device.h"
#include "support/machine_fixture.h"

namespace {

using pc::HostPlatform;

// What a key press came to.
enum class Outcome { NOTHING, MAGAZINE, BREAK, HELP, MUTE, FULL_SCREEN, SCREENSHOT, COPY };

// One key with the outcome expected on each platform while no help is shown. The outcome with the
// help shown isn't listed, since the test derives it from the same entry.
struct KeyRow {
    const char* key;  // as --keys writes it
    Outcome window, terminal, web;
};

// Ctrl+C copies only on the web, where Ctrl+Break remains as the break. In the terminal the full
// screen, screenshot and copy keys reach the magazine. Ctrl+a shows that Ctrl alone doesn't make a
// host key.
const KeyRow KEYS[] = {
    {"F1", Outcome::HELP, Outcome::HELP, Outcome::HELP},
    {"F9", Outcome::MUTE, Outcome::MUTE, Outcome::MUTE},
    {"F11", Outcome::FULL_SCREEN, Outcome::MAGAZINE, Outcome::FULL_SCREEN},
    {"Alt+Enter", Outcome::FULL_SCREEN, Outcome::MAGAZINE, Outcome::FULL_SCREEN},
    {"F12", Outcome::SCREENSHOT, Outcome::MAGAZINE, Outcome::SCREENSHOT},
    {"Ctrl+Ins", Outcome::COPY, Outcome::MAGAZINE, Outcome::COPY},
    {"Ctrl+C", Outcome::BREAK, Outcome::BREAK, Outcome::COPY},
    {"Ctrl+Break", Outcome::BREAK, Outcome::BREAK, Outcome::BREAK},
    {"Enter", Outcome::MAGAZINE, Outcome::MAGAZINE, Outcome::MAGAZINE},
    {"Down", Outcome::MAGAZINE, Outcome::MAGAZINE, Outcome::MAGAZINE},
    {"a", Outcome::MAGAZINE, Outcome::MAGAZINE, Outcome::MAGAZINE},
    {"Ctrl+a", Outcome::MAGAZINE, Outcome::MAGAZINE, Outcome::MAGAZINE},
    {"F2", Outcome::MAGAZINE, Outcome::MAGAZINE, Outcome::MAGAZINE},
};

const HostPlatform PLATFORMS[] = {HostPlatform::WINDOW, HostPlatform::TERMINAL, HostPlatform::WEB};

const char* Name(HostPlatform p) {
    return p == HostPlatform::WINDOW ? "window" : p == HostPlatform::TERMINAL ? "terminal" : "web";
}

// Goes through the --keys parser, so tests name keys as a user would. EXPECT doesn't stop on a
// parse error; at(0) then throws on an empty list instead of reading past it.
pc::KeyEvent Key(const char* name) {
    std::vector<pc::KeyEvent> keys;
    std::string error;
    EXPECT_TRUE(app::ParseKeyList(name, keys, error)) << error;
    return keys.at(0);
}

class HostPolicy : public testing_support::MachineTest {
  protected:
    // Carried from one press to the next; a test that needs a clean start assigns {} itself, as
    // Press doesn't reset it.
    pc::HostOverlay overlay;
    std::vector<std::string> done;  // the platform's actions, in order
    int changes = 0;
    // Gives the policy callbacks that only record the call. They hold this, so they must not be
    // used after the fixture is gone. copyText logs no more than the first five characters of the
    // text.
    pc::HostActions Actions() {
        pc::HostActions a;
        a.fullScreen = [this] { done.push_back("full screen"); };
        a.screenshot = [this] { done.push_back("screenshot"); };
        a.copyText = [this](const std::string& text) { done.push_back("copy " + text.substr(0, 5)); };
        a.changed = [this] { ++changes; };
        return a;
    }
    // What the press came to, as seen from outside the policy.
    Outcome Press(HostPlatform platform, const pc::KeyEvent& key) {
        // Clears what a previous press left, so that a key, break or action found after the call
        // came from this one.
        pc::Machine& m = pc::TheMachine();
        m.keys.clear();
        m.breakRequested = false;
        done.clear();
        // Tells a help just opened from one that was open all along.
        const bool helpBefore = overlay.helpShown;
        pc::TakeKeyPress(overlay, platform, key, Actions(), 1000);
        EXPECT_LE(done.size(), 1u);
        if (m.breakRequested) return Outcome::BREAK;
        if (!m.keys.empty()) return Outcome::MAGAZINE;
        if (!done.empty())
            return done[0] == "full screen"  ? Outcome::FULL_SCREEN
                   : done[0] == "screenshot" ? Outcome::SCREENSHOT
                                             : Outcome::COPY;
        // A mute has no callback and is known by its notice, so a notice left in overlay by an
        // earlier press would read as MUTE too. The table test resets overlay before each press
        // for that reason.
        if (!overlay.notice.empty()) return Outcome::MUTE;
        if (overlay.helpShown && !helpBefore) return Outcome::HELP;
        return Outcome::NOTHING;
    }
};

TEST_F(HostPolicy, EveryPlatformFollowsTheOneRuleWithItsOwnKeys) {
    for (const HostPlatform platform : PLATFORMS)
        for (const KeyRow& row : KEYS) {
            const Outcome expected = platform == HostPlatform::WINDOW     ? row.window
                                     : platform == HostPlatform::TERMINAL ? row.terminal
                                                                          : row.web;
            SCOPED_TRACE(std::string(Name(platform)) + " " + row.key);
            overlay = {};
            EXPECT_EQ(Press(platform, Key(row.key)), expected) << "no help shown";
            EXPECT_EQ(overlay.helpShown, expected == Outcome::HELP);

            // With the help shown: it closes, and only a break or another
            // host key does anything more.
            overlay = {};
            overlay.helpShown = true;
            changes = 0;
            const Outcome closed = Press(platform, Key(row.key));
            EXPECT_FALSE(overlay.helpShown) << "closed, F1 as well";
            EXPECT_GE(changes, 1) << "the platform is told to draw it away";
            // A key for the magazine is used up by closing the help, and F1 closes it without
            // opening it again. So Down gives NOTHING here; F12 gives SCREENSHOT in the window but
            // NOTHING in the terminal, where it is a magazine key.
            if (expected == Outcome::MAGAZINE || expected == Outcome::HELP)
                EXPECT_EQ(closed, Outcome::NOTHING) << "goes no further";
            else
                EXPECT_EQ(closed, expected);
        }
}

TEST_F(HostPolicy, AKeyWithoutACodeOnlyClosesTheHelpAndTheWheelClosesItToo) {
    overlay.helpShown = true;
    pc::TakeKeyPress(overlay, HostPlatform::WINDOW, std::nullopt, Actions(), 0);
    EXPECT_FALSE(overlay.helpShown);
    pc::TakeKeyPress(overlay, HostPlatform::WINDOW, std::nullopt, Actions(), 0);
    EXPECT_TRUE(pc::TheMachine().keys.empty());

    overlay.helpShown = true;
    // false is a notch down: the first only closes the help, the second types Down.
    pc::TakeWheelNotch(overlay, false, Actions());
    EXPECT_FALSE(overlay.helpShown);
    EXPECT_TRUE(pc::TheMachine().keys.empty()) << "the notch that closes the help scrolls nothing";
    pc::TakeWheelNotch(overlay, false, Actions());
    ASSERT_EQ(pc::TheMachine().keys.size(), 1u);
    EXPECT_EQ(pc::TheMachine().keys[0].scanCode, 80) << "Down";
}

TEST_F(HostPolicy, TheNoticeShowsForAMomentAndOpeningTheHelpEndsIt) {
    pc::TakeKeyPress(overlay, HostPlatform::TERMINAL, Key("F9"), Actions(), 1000);
    EXPECT_EQ(overlay.notice, "music off (F9 turns it on)");
    EXPECT_EQ(pc::NoticeEndNs(overlay), 1000 + pc::NOTICE_NS);
    // The notice lasts from 1000 up to, but not including, 1000 + NOTICE_NS. Once it has expired,
    // NoticeEndNs gives 0.
    EXPECT_FALSE(pc::ExpireNotice(overlay, 1000 + pc::NOTICE_NS - 1));
    EXPECT_TRUE(pc::ExpireNotice(overlay, 1000 + pc::NOTICE_NS));
    EXPECT_EQ(pc::NoticeEndNs(overlay), 0);
    // Expiry took away only the notice, not the mute, so this press turns the music on again.
    pc::TakeKeyPress(overlay, HostPlatform::TERMINAL, Key("F9"), Actions(), 2000);
    EXPECT_EQ(overlay.notice, "music on");
    // Pressed at the same time as the F9 before it, so the notice can't have gone by expiry.
    pc::TakeKeyPress(overlay, HostPlatform::TERMINAL, Key("F1"), Actions(), 2000);
    EXPECT_TRUE(overlay.notice.empty()) << "the help takes the notice's place";
}

TEST_F(HostPolicy, WithTheMusicDeclinedTheMusicKeySaysThereIsNone) {
    pc::DeclineMusic();
    pc::TakeKeyPress(overlay, HostPlatform::WINDOW, Key("F9"), Actions(), 0);
    EXPECT_EQ(overlay.notice, "no music this run");
    EXPECT_FALSE(pc::SoundMuted()) << "nothing to mute";
}

TEST(HostKeyHelp, EachPlatformsHelpListsItsOwnKeys) {
    // Matches only at the start of a line, where the key stands; the blank in "F12 " ends the
    // key's name.
    auto has = [](HostPlatform p, const std::string& text) {
        for (const std::string& line : pc::HostHelpLines(p))
            if (line.rfind(text, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has(HostPlatform::WINDOW, "F12 "));
    EXPECT_FALSE(has(HostPlatform::TERMINAL, "F12 "));
    EXPECT_TRUE(has(HostPlatform::WEB, "Ctrl+C          copy"));
    EXPECT_TRUE(has(HostPlatform::WEB, "Ctrl+Break      end"));
    EXPECT_TRUE(has(HostPlatform::TERMINAL, "Ctrl+C          end"));
    for (const HostPlatform p : PLATFORMS)
        for (const std::string& line : pc::HostHelpLines(p)) EXPECT_LE(line.size(), 76u) << line;
    // find gives the window's copy line, rfind the last copy line with any ending; an entry for
    // another platform listed after the window's would make the two positions differ.
    EXPECT_EQ(pc::HostKeysHelp().find("copy the screen's text (window)"),
              pc::HostKeysHelp().rfind("copy the screen's text"))
        << "the page's Ctrl+C is not the program's";
}

}  // namespace
