// Running commands from a test: the tools it needs and their output.
#pragma once

#include <string>

namespace testing_support {

// True when a command of this name is on the PATH; its path.
bool HaveTool(const std::string& name);
std::string ToolPath(const std::string& name);

// Runs a shell command and returns its standard output; its exit status
// in status when given (-1 when it did not exit).
std::string Shell(const std::string& command, int* status = nullptr);

// text as one word for the shell.
std::string ShellQuoted(const std::string& text);

}  // namespace testing_support
