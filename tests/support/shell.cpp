#include "support/shell.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

bool HaveTool(const std::string& name) {
    return !ToolPath(name).empty();
}

bool ToolsRequired() {
    const char* required = std::getenv("GLIMMOX_REQUIRE_TOOLS");
    return required && std::string(required) == "1";
}

std::string ToolPath(const std::string& name) {
    std::string path = Shell("command -v " + ShellQuoted(name) + " 2>/dev/null");
    while (!path.empty() && path.back() == '\n') path.pop_back();
    return path;
}

std::string Shell(const std::string& command, int* status) {
    std::string out;
    if (status) *status = -1;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int s = pclose(pipe);
    if (status && WIFEXITED(s)) *status = WEXITSTATUS(s);
    return out;
}

std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace testing_support
