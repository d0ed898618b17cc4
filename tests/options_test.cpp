// The host options as the parser takes them, --help prints them and the
// manual describes them: one table, and the three agree on names and forms.
#include "app/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "pc/host_keys.h"
#include "support/run_glimmox.h"

namespace {

using namespace testing_support;

// "--name" or "--name=FORM", in lower case.
std::string Lower(std::string text) {
    // tolower takes only values of an unsigned char or EOF, so a negative char must be cast first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> TableOptions() {
    std::vector<std::string> options;
    // An empty form means the option takes no value, and then no "=" is added.
    for (const app::HostOption& o : app::HostOptionTable())
        options.push_back(Lower(std::string("--") + o.name + (*o.form ? std::string("=") + o.form : "")));
    return options;
}

std::vector<std::string> HelpOptions(const std::string& help) {
    std::vector<std::string> options;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  --", 0) == 0) options.push_back(Lower(line.substr(2, line.find(' ', 2) - 2)));
    return options;
}

// A section of the manual, from its .SH line to the next.
std::string ManualSection(const std::string& name) {
    const std::string manual = ReadFile(SourceDir() + "/packaging/glimmox.6");
    const std::size_t from = manual.find(".SH " + name + "\n");
    EXPECT_NE(from, std::string::npos) << name;
    // The search starts one character on, past the section's own heading. For the last section
    // find gives npos, and substr then takes all the rest.
    return manual.substr(from, manual.find("\n.SH ", from + 1) - from);
}

// The tags of the manual's option list: the line after each .TP, its
// font macro and roff escapes taken away (".BR \-\-clock=virtual | real"
// is "--clock=virtual|real").
std::vector<std::string> ManualOptions() {
    std::vector<std::string> options;
    std::istringstream in(ManualSection("OPTIONS"));
    for (std::string line; std::getline(in, line);) {
        // When the line is .TP, the second getline puts the tag line after it into the same
        // variable.
        if (line != ".TP" || !std::getline(in, line)) continue;
        std::string tag;
        // Reading starts after the first blank, which drops the font macro. A backslash is skipped
        // and the character after it kept; the blanks that set the macro's arguments apart are
        // dropped.
        for (std::size_t i = line.find(' ') + 1; i < line.size(); ++i)
            if (line[i] == '\\')  // an escaped character: \- is a -
                tag += line[++i];
            else if (line[i] != ' ')
                tag += line[i];
        options.push_back(Lower(tag));
    }
    return options;
}

TEST(HostOptions, TheParserHelpAndManualListTheSameOptionsInTheSameForms) {
    const RunResult help = RunGlimmox({"--help"});
    ASSERT_EQ(help.exitStatus, 0);
    const std::vector<std::string> table = TableOptions();
    // Vectors compare element by element, so the help and the manual must also keep the order of
    // the table.
    EXPECT_EQ(HelpOptions(help.out), table);
    EXPECT_EQ(ManualOptions(), table);
    // Three empty lists would agree too; one known option proves that the table was really read.
    ASSERT_NE(std::find(table.begin(), table.end(), "--aspect=square|4:3"), table.end());
}

TEST(HostOptions, TheManualNamesEveryPlatformAndHostKey) {
    const std::string help = RunGlimmox({"--help"}).out;
    const std::string options = ManualSection("OPTIONS");
    const std::size_t at = options.find("display=");
    // Only the text from "display=" to the next .TP is searched, so a platform named under another
    // option does not count.
    const std::string display = options.substr(at, options.find(".TP", at) - at);
    // --help's platform lines stand under --display, indented further.
    std::istringstream in(help.substr(help.find("  --display=")));
    std::string line;
    // The first line is the one of --display itself and is passed over.
    std::getline(in, line);
    int platforms = 0;
    // Platform names start at column 27, and the first line indented less ends the list.
    while (std::getline(in, line) && line.rfind(std::string(27, ' '), 0) == 0) {
        const std::string name = line.substr(27, line.find(' ', 27) - 27);
        EXPECT_NE(display.find(".B " + name + "\n"), std::string::npos) << name;
        ++platforms;
    }
    // If the layout of the help changed, the loop might read nothing and check nothing; the lower
    // bound catches that.
    EXPECT_GE(platforms, 3);
    const std::string keys = ManualSection("KEYS");
    for (int i = 0; i < pc::HOST_KEY_COUNT; ++i) {
        const pc::HostKey& k = pc::HOST_KEYS[i];
        // Keys that belong to neither the window nor the terminal need no place in the manual.
        if (!(k.platforms & (pc::ON_WINDOW | pc::ON_TERMINAL))) continue;  // the page's own
        EXPECT_NE(keys.find(k.name), std::string::npos) << k.name;
    }
}

TEST(HostOptions, BadOptionsAreNamedOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // An empty value and a missing one get different messages: "--dump=" is a bad value, "--dump"
    // needs one. An unknown option is named without what follows its "=".
    const Case cases[] = {
        {{"--display=paper"},
         "glimmox: bad value 'paper' for --display (expected window, terminal or headless)\n"},
        {{"--aspect=16:9"}, "glimmox: bad value '16:9' for --aspect (expected square or 4:3)\n"},
        {{"--volume=101"}, "glimmox: bad value '101' for --volume (expected 0 to 100)\n"},
        {{"--dump="}, "glimmox: bad value '' for --dump (expected a file name)\n"},
        {{"--dump"}, "glimmox: --dump needs a value: --dump=FILE\n"},
        {{"--fullscreen=yes"}, "glimmox: --fullscreen takes no value\n"},
        {{"--colour=16"}, "glimmox: unknown option '--colour' (see --help)\n"},
        {{"--keys=Nope"}, "glimmox: --keys: unknown key 'Nope'\n"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunGlimmox(c.args);
        EXPECT_EQ(r.exitStatus, 2) << c.args[0];
        // The whole error text is compared, so an added line or a second message fails as well.
        EXPECT_EQ(r.err, c.message);
    }
}

TEST(HostOptions, ValuesFromTheListAreTaken) {
    pc::HostOptions o;
    std::string error;
    // The later --aspect wins, so the pixels end up square. "--" ends the host options:
    // "--aspect=x" after it would be a bad value, but is passed on as a parameter of the magazine.
    std::vector<std::string> args = {"glimmox",      "--aspect=4:3",       "--aspect=square",
                                     "--clock=real", "--colors=256",       "--volume=0",
                                     "--integer",    "--display=headless", "--interpolation=linear",
                                     "--",           "--aspect=x"};
    std::vector<char*> argv;
    // The pointers go into the strings' own buffers, so args must not change while argv is in use.
    for (std::string& a : args) argv.push_back(a.data());
    const app::Platform headless[] = {{"headless", "nothing", nullptr, nullptr}};
    ASSERT_TRUE(app::ParseHostOptions(static_cast<int>(argv.size()), argv.data(), headless, o, error))
        << error;
    EXPECT_TRUE(o.squarePixels);
    EXPECT_EQ(o.clock, pc::ClockKind::REAL);
    EXPECT_EQ(o.colors, "256");
    EXPECT_EQ(o.volume, 0);
    EXPECT_TRUE(o.integerScale);
    EXPECT_EQ(o.display, "headless");
    EXPECT_EQ(o.interpolation, "linear");
    // The program's name stays first, as in an ordinary argument list, and the "--" itself is
    // dropped.
    EXPECT_EQ(o.magazineParameters, (std::vector<std::string>{"glimmox", "--aspect=x"}));
}

bool Yes() {
    return true;
}
bool No() {
    return false;
}
// The fields not named are left null, so these presenters can be asked whether they are available
// but show nothing.
const pc::Presenter CANNOT = {.available = No}, CAN = {.available = Yes};

TEST(Platforms, TheDefaultIsTheFirstThatCanStartAndNowhereSaysWhatEachNeeds) {
    // The order of the table is the order of preference: cold cannot start, so warm is chosen, and
    // hot is not taken although it could start too.
    const app::Platform table[] = {{"cold", "a cold thing", &CANNOT, nullptr},
                                   {"warm", "a warm thing", &CAN, nullptr},
                                   {"hot", "a hot thing", &CAN, nullptr},
                                   {"headless", "nothing", nullptr, nullptr}};
    std::string error;
    EXPECT_STREQ(app::ChoosePlatform(table, "", error)->name, "warm");
    // A name given by the user is returned even when that platform says it cannot start.
    EXPECT_STREQ(app::ChoosePlatform(table, "cold", error)->name, "cold") << "a named one is not probed";
    EXPECT_STREQ(app::ChoosePlatform(table, "headless", error)->name, "headless");
    EXPECT_EQ(app::PlatformNames(table), "cold, warm, hot or headless");
    EXPECT_NE(app::PlatformsHelp(table).find("default: the first of cold, warm and hot that can start"),
              std::string::npos);

    // No screen can start here. Headless is not taken as a fallback, so the choice is null and the
    // error tells the user how to ask for it.
    const app::Platform nowhere[] = {{"cold", "a cold thing", &CANNOT, nullptr},
                                     {"icy", "an icy thing", &CANNOT, nullptr},
                                     {"headless", "nothing", nullptr, nullptr}};
    EXPECT_EQ(app::ChoosePlatform(nowhere, "", error), nullptr) << "headless only when asked for";
    // Each platform that failed is listed with the need from its table entry; headless is left out
    // of that list.
    EXPECT_EQ(
        error,
        "glimmox: nowhere to show the magazine (cold needs a cold thing; icy needs an icy thing); to run it "
        "without a screen use --display=headless");
}

}  // namespace
