#include "app/options.h"

#include <functional>

#include "app/keylist.h"
#include "app/quote.h"
#include "pc/host_keys.h"

namespace app {
using namespace pc;
namespace {

bool ParseNumber(const std::string& value, int low, int high, int& out) {
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(value);
    return out >= low && out <= high;
}

bool ParseValue(const std::string& name, const std::string& value, HostOptions& o, std::string& error) {
    auto bad = [&](const char* expected) {
        error = "glimmox: bad value '" + QuotedForMessage(value) + "' for --" + name + " (expected " +
                expected + ")";
        return false;
    };
    if (name == "display") {
        if (value == "headless")
            o.display = DisplayKind::HEADLESS;
        else if (value == "window")
            o.display = DisplayKind::WINDOW;
        else if (value == "terminal")
            o.display = DisplayKind::TERMINAL;
        else
            return bad("headless, window or terminal");
    } else if (name == "clock") {
        if (value == "virtual")
            o.clock = ClockKind::VIRTUAL;
        else if (value == "real")
            o.clock = ClockKind::REAL;
        else
            return bad("virtual or real");
    } else if (name == "keys") {
        if (!ParseKeyList(value, o.keys, error)) {
            error = "glimmox: " + error;
            return false;
        }
    } else if (name == "export") {
        if (value.empty()) return bad("a folder name");
        o.exportDir = value;
    } else if (name == "dump" || name == "screenshot" || name == "trace" || name == "audio") {
        if (value.empty()) return bad("a file name");
        (name == "dump"         ? o.dumpPath
         : name == "screenshot" ? o.screenshotPath
         : name == "trace"      ? o.tracePath
                                : o.audioPath) = value;
    } else if (name == "volume" || name == "separation") {
        if (!ParseNumber(value, 0, 100, name == "volume" ? o.volume : o.separation)) return bad("0 to 100");
    } else if (name == "interpolation") {
        if (value != "nearest" && value != "linear" && value != "spline")
            return bad("nearest, linear or spline");
        o.interpolation = value;
    } else if (name == "colors") {
        if (value != "24bit" && value != "256" && value != "16") return bad("24bit, 256 or 16");
        o.colors = value;
    } else if (name == "aspect") {
        if (value != "square" && value != "4:3") return bad("square or 4:3");
        o.squarePixels = value == "square";
    } else {
        error = "glimmox: unknown option '--" + QuotedForMessage(name) + "' (see --help)";
        return false;
    }
    return true;
}

bool ParseFlag(const std::string& name, HostOptions& o, std::string& error) {
    if (name == "help")
        o.help = true;
    else if (name == "version")
        o.version = true;
    else if (name == "fullscreen")
        o.fullscreen = true;
    else if (name == "integer")
        o.integerScale = true;
    else if (name == "force")
        o.force = true;
    else {
        error = "glimmox: unknown option '--" + QuotedForMessage(name) + "' (see --help)";
        return false;
    }
    return true;
}

}  // namespace

bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error) {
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
        const bool ok = eq == std::string::npos ? ParseFlag(name, options, error)
                                                : ParseValue(name, arg.substr(eq + 1), options, error);
        if (!ok) return false;
    }
    if (options.force && options.exportDir.empty()) {
        error = "glimmox: --force goes with --export=DIR";
        return false;
    }
    return true;
}

std::string HelpText() {
    return R"(usage: glimmox [HOST OPTIONS] [/NS] [SOUND OPTIONS]

glimmox issue #1, a PC disk magazine. Answer the music question with y or n,
then browse with the cursor keys, Enter and Esc.

Magazine parameters:
  /NS                    skip the credits ticker at the end (also /ns, /Ns)
  -sN -pN -iN -dN -mN -oX -e -t -u -v
                         sound options (after the first parameter; also
                         read from the MIDAS environment variable)

Host options (all start with --, the magazine never sees them):
  --display=KIND         window, terminal or headless (default: a window
                         when a display answers, else the terminal)
  --keys=LIST            keys typed ahead, comma-separated: a character,
                         or Enter Esc Space Tab Backspace Comma Up Down Left
                         Right Home End PgUp PgDn Ins Del F1-F12, optionally
                         behind Shift+ Ctrl+ Alt+, optionally followed by *N
  --clock=virtual|real   headless default: virtual (waits take no time)
  --dump=FILE            write the final adapter state as JSON
  --screenshot=FILE.png  write the final frame as PNG
  --trace=FILE           write one line per wait, palette write, key, reset
  --audio=FILE.wav       record the music into a WAV file instead of playing
  --volume=0..100        music volume (default 100)
  --separation=0..100    stereo separation (default 70)
  --interpolation=nearest|linear|spline
  --colors=24bit|256|16  terminal colours (default: what the terminal says)
  --aspect=square        window: square pixels instead of the CRT's 4:3
  --integer              window: whole-number scaling only (the picture
                         may lose its 4:3 shape)
  --fullscreen           window: start full screen
  --export=DIR           write the whole issue into DIR and run nothing:
                         index.html, screens/*.png, art/*.bin and *.ans
                         with SAUCE, text/*.txt, music/, MANIFEST
  --force                with --export: write into a folder that holds
                         other files (one with an earlier export's
                         MANIFEST is written into anyway)
  --help, --version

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
)" + pc::HostKeysHelp() +
           R"()";
}

}  // namespace app
