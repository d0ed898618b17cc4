// The host's own command-line options: every parameter that begins with
// "--". They are taken out before the magazine sees its parameters.
#pragma once

#include <string>
#include <vector>

#include "pc/host_options.h"

namespace app {

// Splits argv into host options and the magazine's parameters. On failure
// returns false with a one-line message.
bool ParseHostOptions(int argc, char** argv, pc::HostOptions& options, std::string& error);

// The text of --help.
std::string HelpText();

}  // namespace app
