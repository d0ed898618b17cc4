#include "app/options.h"

#include <algorithm>

#include "app/keylist.h"
#include "app/quote.h"
#include "pc/host_keys.h"

namespace app {
using namespace pc;
namespace {

bool Number(const std::string& value, int& out) {
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(value);
    return out <= 100;
}

// Takes a value; false for an empty one.
bool Store(const std::string& value, std::string& out) {
    out = value;
    return !value.empty();
}

bool Set(bool& flag) {
    flag = true;
    return true;
}

bool Keys(const std::string& v, HostOptions& o, std::string& error) {
    if (ParseKeyList(v, o.keys, error)) return true;
    error = "glimmox: " + error;
    return false;
}

using Value = const std::string&;
using Error = std::string&;

// Options whose form lists their values are checked against it before
// they are taken; --display's names are the platforms'.
const HostOption OPTIONS[] = {
    {"display", "KIND", nullptr,
     "where to show the magazine:", [](Value v, HostOptions& o, Error) { return Store(v, o.display); }},
    {"keys", "LIST", nullptr,
     "keys typed ahead, comma-separated: a character,\n"
     "or Enter Esc Space Tab Backspace Comma Up Down Left\n"
     "Right Home End PgUp PgDn Ins Del F1-F12, optionally\n"
     "behind Shift+ Ctrl+ Alt+, optionally followed by *N",
     Keys},
    {"clock", "virtual|real", nullptr, "headless default: virtual (waits take no time)",
     [](Value v, HostOptions& o, Error) {
         o.clock = v == "virtual" ? ClockKind::VIRTUAL : ClockKind::REAL;
         return true;
     }},
    {"dump", "FILE", "a file name", "write the final adapter state as JSON",
     [](Value v, HostOptions& o, Error) { return Store(v, o.dumpPath); }},
    {"screenshot", "FILE.png", "a file name", "write the final frame as PNG",
     [](Value v, HostOptions& o, Error) { return Store(v, o.screenshotPath); }},
    {"trace", "FILE", "a file name", "write one line per wait, palette write, key, reset",
     [](Value v, HostOptions& o, Error) { return Store(v, o.tracePath); }},
    {"audio", "FILE.wav", "a file name", "record the music into a WAV file instead of playing",
     [](Value v, HostOptions& o, Error) { return Store(v, o.audioPath); }},
    {"volume", "N", "0 to 100", "music volume, 0 to 100 (default 100)",
     [](Value v, HostOptions& o, Error) { return Number(v, o.volume); }},
    {"separation", "N", "0 to 100", "stereo separation, 0 to 100 (default 70)",
     [](Value v, HostOptions& o, Error) { return Number(v, o.separation); }},
    {"interpolation", "nearest|linear|spline", nullptr, "how the music is resampled (default spline)",
     [](Value v, HostOptions& o, Error) { return Store(v, o.interpolation); }},
    {"colors", "24bit|256|16", nullptr, "terminal colours (default: what the terminal says)",
     [](Value v, HostOptions& o, Error) { return Store(v, o.colors); }},
    {"aspect", "square|4:3", nullptr, "window: square pixels, or the CRT's 4:3 (default)",
     [](Value v, HostOptions& o, Error) {
         o.squarePixels = v == "square";
         return true;
     }},
    {"integer", "", nullptr,
     "window: whole-number scaling only (the picture\n"
     "may lose its 4:3 shape)",
     [](Value, HostOptions& o, Error) { return Set(o.integerScale); }},
    {"fullscreen", "", nullptr, "window: start full screen",
     [](Value, HostOptions& o, Error) { return Set(o.fullscreen); }},
    {"export", "DIR", "a folder name",
     "write the whole issue into DIR and run nothing:\n"
     "index.html, screens/*.png, art/*.bin and *.ans\n"
     "with SAUCE, text/*.txt, music/, MANIFEST",
     [](Value v, HostOptions& o, Error) { return Store(v, o.exportDir); }},
    {"force", "", nullptr,
     "with --export: write into a folder that holds\n"
     "other files (one with an earlier export's\n"
     "MANIFEST is written into anyway)",
     [](Value, HostOptions& o, Error) { return Set(o.force); }},
    {"help", "", nullptr, "print this and exit", [](Value, HostOptions& o, Error) { return Set(o.help); }},
    {"version", "", nullptr, "print the version and where the data files are looked for",
     [](Value, HostOptions& o, Error) { return Set(o.version); }},
};

// A form that lists the values themselves ("virtual|real").
bool ListsValues(const std::string& form) {
    return form.find('|') != std::string::npos;
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t to; (to = text.find(at, from)) != std::string::npos; from = to + 1)
        parts.push_back(text.substr(from, to - from));
    parts.push_back(text.substr(from));
    return parts;
}

bool TakeOption(const std::string& name, const std::string* value, Platforms platforms, HostOptions& o,
                std::string& error) {
    const HostOption* option = nullptr;
    for (const HostOption& candidate : OPTIONS)
        if (name == candidate.name) option = &candidate;
    if (!option) {
        error = "glimmox: unknown option '--" + QuotedForMessage(name) + "' (see --help)";
        return false;
    }
    const std::string form = option->form;
    if (form.empty() != (value == nullptr)) {
        error = "glimmox: --" + name +
                (form.empty() ? " takes no value" : " needs a value: --" + name + "=" + form);
        return false;
    }
    std::string expected = option->expected ? option->expected : "";
    bool ok = true;
    if (name == "display") {
        ok = FindPlatform(platforms, *value) != nullptr;
        expected = PlatformNames(platforms);
    } else if (ListsValues(form)) {
        const std::vector<std::string> values = Split(form, '|');
        ok = std::find(values.begin(), values.end(), *value) != values.end();
        expected = Joined(values, " or ");
    }
    error.clear();
    if (ok && option->take(value ? *value : "", o, error)) return true;
    if (error.empty())
        error = "glimmox: bad value '" + QuotedForMessage(*value) + "' for --" + name + " (expected " +
                expected + ")";
    return false;
}

// --help's lines for one option: its form, then its text from column 26.
std::string OptionHelp(const HostOption& option, Platforms platforms) {
    std::string head = std::string("  --") + option.name;
    if (*option.form) head += std::string("=") + option.form;
    std::string out;
    for (const std::string& line : Split(option.help, '\n')) {
        if (head.size() >= 25) {
            out += head + "\n";
            head.clear();
        }
        head.resize(25, ' ');
        out += head + line + "\n";
        head.clear();
    }
    if (std::string(option.name) == "display") out += PlatformsHelp(platforms);
    return out;
}

}  // namespace

std::span<const HostOption> HostOptionTable() {
    return OPTIONS;
}

bool ParseHostOptions(int argc, char** argv, Platforms platforms, HostOptions& options, std::string& error) {
    options.magazineParameters.push_back(argc > 0 ? argv[0] : "glimmox");
    bool hostOptionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!hostOptionsEnded && arg == "--") {
            hostOptionsEnded = true;
            continue;
        }
        if (hostOptionsEnded || arg.rfind("--", 0) != 0) {
            options.magazineParameters.push_back(arg);
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
        if (!TakeOption(name, eq == std::string::npos ? nullptr : &value, platforms, options, error))
            return false;
    }
    if (options.force && options.exportDir.empty()) {
        error = "glimmox: --force goes with --export=DIR";
        return false;
    }
    return true;
}

std::string HelpText(Platforms platforms) {
    std::string options;
    for (const HostOption& option : OPTIONS) options += OptionHelp(option, platforms);
    return R"(usage: glimmox [HOST OPTIONS] [/NS] [SOUND OPTIONS]

glimmox issue #1, a PC disk magazine. Answer the music question with y or n,
then browse with the cursor keys, Enter and Esc.

Magazine parameters:
  /NS                    skip the credits ticker at the end (also /ns, /Ns)
  -sN -pN -iN -dN -mN -oX -e -t -u -v
                         sound options (after the first parameter; also
                         read from the MIDAS environment variable)

Host options (all start with --, the magazine never sees them):
)" + options +
           R"(
Host options may stand anywhere before a lone --; every parameter after
-- goes to the magazine exactly as typed, even one that starts with --.

Reports (--dump, --trace, --screenshot, --audio) to a plain file are
written whole or not at all, with the mode of the file they replace; to a
link, a device or a pipe, in place (a FIFO waits for its reader). A report
that cannot be written at all (a missing folder, a directory, a file you
may not write, a closed descriptor, two reports on one file) is refused
before the run with status 2 (also the status of runtime error 2, a
missing article file); one that fails while written is named on stderr
and, when the magazine ended with 0, the status is 1.

Host keys (never passed to the magazine):
)" + pc::HostKeysHelp();
}

}  // namespace app
