// What the machine is told at power-on: how it shows itself, which clock it
// keeps, what it reports at the end. The command line fills it in.
#pragma once

#include <string>
#include <vector>

#include "pc/keys.h"

namespace pc {

enum class ClockKind { DEFAULT, VIRTUAL, REAL };

struct HostOptions {
    std::string display;  // a platform's name (app/platforms.h); empty: the first that can start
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
    std::string exportDir;                        // --export: write the files there and run nothing
    bool force = false;                           // --export into a folder that holds other files
    std::vector<std::string> magazineParameters;  // parameter 0 first
};

}  // namespace pc
