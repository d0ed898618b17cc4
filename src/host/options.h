// The host's own command-line options: every parameter that begins with
// "--". They are taken out before the magazine sees its parameters.
#pragma once

#include <string>
#include <vector>

#include "host/keylist.h"

namespace host {

enum class DisplayKind { AUTOMATIC, HEADLESS, WINDOW, TERMINAL };
enum class ClockKind { DEFAULT, VIRTUAL, REAL };

struct HostOptions {
    DisplayKind display = DisplayKind::AUTOMATIC;
    ClockKind clock = ClockKind::DEFAULT;
    std::vector<KeyEvent> keys;
    std::string dumpPath;
    std::string screenshotPath;
    std::string tracePath;
    std::string audioPath;
    int volume = 100;
    int separation = 70;
    std::string interpolation = "spline";
    std::string colors;  // terminal: "24bit", "256", "16" or empty for automatic
    bool squarePixels = false;
    bool integerScale = false;
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> magazineParameters;  // parameter 0 first
};

// Splits argv into host options and the magazine's parameters. On failure
// returns false with a one-line message.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

// The text of --help.
std::string HelpText();

}  // namespace host
