// The host's own command-line options: every parameter that begins with
// "--". They are taken out before the magazine sees its parameters. One
// table holds them: the parser, --help and (through a test) the manual.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/platforms.h"
#include "pc/host_options.h"

namespace app {

struct HostOption {
    const char* name;  // after the --
    // After the '=' as --help and the manual write it: a placeholder in
    // capitals (FILE, N) or the values themselves (virtual|real); empty
    // for a flag, which takes no value.
    const char* form;
    const char* expected;  // what a bad value's message asks for; none: the values of form
    const char* help;      // --help's text, lines separated by '\n'
    // Takes the value into the options; false for a bad value, with a
    // message of its own in error or none.
    bool (*take)(const std::string& value, pc::HostOptions& options, std::string& error);
};

std::span<const HostOption> HostOptionTable();

// Splits argv into host options and the magazine's parameters; --display
// names one of the platforms. On failure returns false with a one-line
// message.
bool ParseHostOptions(int argc, char** argv, Platforms platforms, pc::HostOptions& options,
                      std::string& error);

// The text of --help.
std::string HelpText(Platforms platforms);

}  // namespace app
