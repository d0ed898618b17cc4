// End-of-run reports: the --dump JSON and the --screenshot PNG.
#pragma once

#include <string>

namespace pc {
struct Machine;
}  // namespace pc

namespace app {

// The adapter state as one JSON object. exitCode < 0 writes null.
std::string DumpJson(const pc::Machine& machine, bool keysUsedUp, int exitCode);

bool WriteScreenshot(const pc::Machine& machine, const std::string& path, int scale = 1,
                     std::string* error = nullptr);

}  // namespace app
