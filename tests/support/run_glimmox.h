// Running the real program headless and reading its reports.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct Dump {
    std::string end;              // "exit" or "keys"
    std::optional<int> exitCode;  // none when the keys ran out
    long long clockMs = 0;
    int cursorColumn = 0, cursorRow = 0;
    int cellWidth = 0;
    int attribute = 0;
    long keysLeft = 0;  // typed-ahead keys the program never read
    std::vector<uint8_t> cells, dac, font;
    std::vector<std::string> text;  // 25 rows, UTF-8

    uint8_t Char(int column, int row) const { return cells[(row - 1) * 160 + (column - 1) * 2]; }
    uint8_t Attr(int column, int row) const { return cells[(row - 1) * 160 + (column - 1) * 2 + 1]; }
    // The raw characters of a row from column, count cells long.
    std::string Chars(int column, int row, int count) const;
    std::vector<uint8_t> Dac(int entry) const {
        return {dac[entry * 3], dac[entry * 3 + 1], dac[entry * 3 + 2]};
    }
};

struct TraceEvent {
    long long ms = 0;
    std::string kind;  // wait, dac, key, reset, glyphs, cells, end, sound, ...
    std::vector<std::string> args;
};

struct RunResult {
    int exitStatus = -1;
    std::string out, err;
    Dump dump;
    std::vector<TraceEvent> trace;
};

// Runs build/glimmox (or program) headless with the given arguments, in
// workDir when given, with a dump and a trace. extraEnv are NAME=VALUE pairs.
RunResult RunGlimmox(const std::vector<std::string>& args, const std::string& workDir = "",
                     const std::vector<std::string>& extraEnv = {}, const std::string& program = "");

// The program headless in dir, the rest of its command line given as
// shell words (options, redirections), with no dump or trace of its own;
// before is shell run first in the same shell (a umask). Its exit status,
// and its standard error, kept in dir/err.txt.
struct ShellRun {
    int status = -1;
    std::string err;
};
ShellRun RunInShell(const std::string& dir, const std::string& words, const std::string& before = "");

std::string ProgramPath();
std::string BuildDir();
std::string SourceDir();

// A fresh empty directory under the test temp dir.
std::string MakeTempDir(const std::string& name);

Dump ParseDump(const std::string& json);
std::vector<TraceEvent> ParseTrace(const std::string& text);

// The waits of a trace, in order (their milliseconds).
std::vector<int> Waits(const std::vector<TraceEvent>& trace);

// Expected waits: count waits of ms each; several such runs one after another.
std::vector<int> Repeat(int ms, int count);
std::vector<int> Join(std::initializer_list<std::vector<int>> parts);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The regular files under dir, in every subfolder.
std::size_t FileCount(const std::string& dir);

}  // namespace testing_support
