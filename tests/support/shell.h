// Running commands from a test: the tools it needs and their output.
#pragma once

#include <string>

namespace testing_support {

// True when a command of this name is on the PATH; its path.
bool HaveTool(const std::string& name);
std::string ToolPath(const std::string& name);

// True where every tool scripts/bootstrap installs must be there
// (GLIMMOX_REQUIRE_TOOLS=1, as scripts/bootstrap test sets it).
bool ToolsRequired();

// Runs a shell command and returns its standard output; its exit status
// in status when given (-1 when it did not exit).
std::string Shell(const std::string& command, int* status = nullptr);

// text as one word for the shell.
std::string ShellQuoted(const std::string& text);

}  // namespace testing_support

// In a test or its SetUp: skips the test when the tool is not installed,
// or fails it where the tools are required, so that a tool scripts/bootstrap
// does not install cannot pass as a skip.
#define GLIMMOX_NEED_TOOL(tool)                                                                          \
    do {                                                                                                 \
        if (const std::string needed_ = (tool); !::testing_support::HaveTool(needed_)) {                 \
            if (::testing_support::ToolsRequired())                                                      \
                GTEST_FAIL() << needed_ << " is not installed, and scripts/bootstrap should install it"; \
            GTEST_SKIP() << needed_ << " is not installed (scripts/bootstrap installs it)";              \
        }                                                                                                \
    } while (0)
