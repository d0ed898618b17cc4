// A long random walk through the whole magazine, headless on the virtual
// clock: every menu, the reader and the viewer, then a normal exit. The key
// count is GLIMMOX_SOAK_KEYS (default 100,000).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <random>

#include "app/keylist.h"
#include "pc/keys.h"
#include "support/run_glimmox.h"

extern char** environ;

using namespace testing_support;

namespace {

// Where the magazine is, tracked code by code as the program reads them.
enum class Place { MAIN, SUBMENU, PAGE_TWO, READER, VIEWER };

struct Model {
    Place place = Place::MAIN;
    int mainItem = 1, subItem = 1, section = 0;
    bool pendingZero = false;  // the viewer reads 0 and the scan code together
    Place viewerReturn = Place::SUBMENU;
};

const int COUNTS[] = {0, 3, 5, 5, 6, 6, 2};

int SectionOfMain(int item) {
    return item == 5 ? 6 : item;
}

// Applies one code; returns false if it would end the magazine.
bool WouldEnd(const Model& m, uint8_t code) {
    return m.place == Place::MAIN && (code == 27 || (code == 13 && m.mainItem == 6));
}

void MenuCode(Model& m, uint8_t code) {
    const bool main = m.place == Place::MAIN;
    int& item = main ? m.mainItem : m.subItem;
    const int count = main ? 6 : COUNTS[m.section];
    if (code == 72) item = item == 1 ? count : item - 1;
    if (code == 80) item = item == count ? 1 : item + 1;
    if (code == 13) {
        if (main) {
            m.section = SectionOfMain(m.mainItem);
            m.place = Place::SUBMENU;
            m.subItem = 1;
        } else if (m.section == 1) {
            m.viewerReturn = m.place;
            m.place = m.subItem == 2 ? Place::VIEWER : Place::READER;
        } else if (m.section == 2 || m.section == 3) {
            m.place = Place::READER;
        } else if (m.section == 4 || m.section == 5) {
            if (m.subItem == 6) {
                const bool toPageTwo = m.section == 4;
                m.section = toPageTwo ? 5 : 4;
                m.place = toPageTwo ? Place::PAGE_TWO : Place::SUBMENU;
                m.subItem = 1;
            } else {
                m.viewerReturn = m.place;
                m.place = Place::VIEWER;
            }
        }
        return;
    }
    if (code == 27) {
        if (m.place == Place::PAGE_TWO) {
            m.place = Place::SUBMENU;
            m.section = 4;
            m.subItem = 1;
        } else {
            m.place = Place::MAIN;
        }
    }
}

void Apply(Model& m, uint8_t code) {
    switch (m.place) {
    case Place::READER:
        if (code == 27) m.place = Place::SUBMENU;
        break;
    case Place::VIEWER:
        if (m.pendingZero)
            m.pendingZero = false;
        else if (code == 0)
            m.pendingZero = true;
        else if (code == 27)
            m.place = m.viewerReturn == Place::PAGE_TWO ? Place::PAGE_TWO : Place::SUBMENU;
        break;
    default:
        MenuCode(m, code);
    }
}

std::vector<uint8_t> Codes(const pc::KeyEvent& k) {
    return k.charCode ? std::vector<uint8_t>{k.charCode} : std::vector<uint8_t>{0, k.scanCode};
}

// A random key of any kind but a break, as a --keys item.
std::string RandomItem(std::mt19937& rng) {
    static const std::vector<std::string> named = {
        "Enter", "Esc",  "Space", "Tab", "Backspace", "Comma", "Up", "Down", "Left", "Right", "Home",
        "End",   "PgUp", "PgDn",  "Ins", "Del",       "F1",    "F5", "F6",   "F10",  "F11",   "F12"};
    static const std::string printable =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()-=[];'./\\`~";
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (kind < 5) {  // the keys that move things, more often
        static const char* moving[] = {"Up", "Down", "Enter", "Esc", "PgDn", "End", "Down", "Up"};
        return moving[std::uniform_int_distribution<int>(0, 7)(rng)];
    }
    if (kind < 7) return named[std::uniform_int_distribution<std::size_t>(0, named.size() - 1)(rng)];
    if (kind < 9)
        return std::string(
            1, printable[std::uniform_int_distribution<std::size_t>(0, printable.size() - 1)(rng)]);
    static const char* modifiers[] = {"Shift+", "Ctrl+", "Alt+"};
    std::string base = std::uniform_int_distribution<int>(0, 1)(rng)
                           ? named[std::uniform_int_distribution<std::size_t>(6, named.size() - 1)(rng)]
                           : std::string(1, "abdefgxyz"[std::uniform_int_distribution<int>(0, 8)(rng)]);
    return modifiers[std::uniform_int_distribution<int>(0, 2)(rng)] + base;
}

struct Walk {
    std::vector<std::string> keyArgs;  // --keys=... arguments of a few thousand keys each
    std::size_t keyCount = 0;
};

Walk RandomWalk(std::size_t keys, unsigned seed) {
    std::mt19937 rng(seed);
    Model model;
    Walk walk;
    std::string current = "--keys=y";  // music on: the module plays (silently, headless) throughout
    std::size_t inCurrent = 1;
    auto add = [&](const std::string& item) {
        if (inCurrent == 4000) {
            walk.keyArgs.push_back(current);
            current = "--keys=";
            inCurrent = 0;
        }
        current += (inCurrent ? "," : "") + item;
        ++inCurrent;
        ++walk.keyCount;
    };
    while (walk.keyCount < keys) {
        const std::string item = RandomItem(rng);
        std::vector<pc::KeyEvent> parsed;
        std::string error;
        if (!app::ParseKeyList(item, parsed, error) || parsed[0].isBreak) continue;
        Model next = model;
        bool ends = false;
        for (uint8_t code : Codes(parsed[0])) {
            ends = ends || WouldEnd(next, code);
            Apply(next, code);
        }
        if (ends) continue;
        model = next;
        add(item);
    }
    // Back out of wherever the walk stands, then leave the magazine.
    if (model.place == Place::VIEWER && model.pendingZero) add("a");
    for (int i = 0; i < 4 && model.place != Place::MAIN; ++i) {
        Apply(model, 27);
        add("Esc");
    }
    add("Esc");
    walk.keyArgs.push_back(current);
    return walk;
}

struct SoakRun {
    int status = -1;
    long peakKb = 0;
    Dump dump;
};

SoakRun RunWalk(const Walk& walk) {
    const std::string dir = MakeTempDir("soak");
    const std::string dump = dir + "/dump.json";
    std::vector<std::string> args = {ProgramPath(), "--display=headless", "--dump=" + dump};
    args.insert(args.end(), walk.keyArgs.begin(), walk.keyArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    SoakRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        wait4(pid, &status, 0, &usage);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKb = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    const std::string json = ReadFile(dump);
    if (!json.empty()) run.dump = ParseDump(json);
    return run;
}

std::size_t SoakKeys() {
    const char* value = std::getenv("GLIMMOX_SOAK_KEYS");
    return value ? std::strtoul(value, nullptr, 10) : 100000;
}

TEST(Soak, LongRandomWalkEndsNormallyWithFlatMemory) {
    const SoakRun shortRun = RunWalk(RandomWalk(5000, 1994));
    ASSERT_EQ(shortRun.status, 0);
    ASSERT_EQ(shortRun.dump.keysLeft, 0);
    const Walk walk = RandomWalk(SoakKeys(), 1994);
    ASSERT_GE(walk.keyCount, SoakKeys());
    const SoakRun longRun = RunWalk(walk);
    EXPECT_EQ(longRun.status, 0);
    EXPECT_EQ(longRun.dump.end, "exit") << "every key was read and the magazine ended by itself";
    EXPECT_EQ(longRun.dump.exitCode, 0);
    EXPECT_EQ(longRun.dump.keysLeft, 0) << "the walk never left the magazine early";
    // The closing picture is on screen, the cursor below it.
    EXPECT_EQ(longRun.dump.cursorRow, 20);
    // Twenty times the keys, about the same memory. (AddressSanitizer keeps
    // freed blocks in quarantine, so there its peak says nothing; it checks
    // for leaks itself.)
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(longRun.peakKb, shortRun.peakKb + 8 * 1024) << shortRun.peakKb << " kB for the short walk";
#endif
}

}  // namespace
