// End-of-run reports: the --dump JSON and the --screenshot PNG.
#pragma once

#include <string>

namespace host {

struct Machine;

// The adapter state as one JSON object. exitCode < 0 writes null.
std::string DumpJson(const Machine& machine, bool keysUsedUp, int exitCode);

// The 25 rows of screen text, code page 437 as UTF-8, one line each.
std::string ScreenText(const Machine& machine);

bool WriteScreenshot(const Machine& machine, const std::string& path, int scale = 1);

}  // namespace host
