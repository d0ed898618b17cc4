#include "support/run_glimmox.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/shell.h"

namespace testing_support {
namespace {

std::vector<uint8_t> HexBytes(const std::string& hex) {
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

}  // namespace

std::string Dump::Chars(int column, int row, int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(Char(column + i, row));
    return out;
}

std::string BuildDir() {
    return GLIMMOX_BUILD_DIR;
}

std::string SourceDir() {
    return GLIMMOX_SOURCE_DIR;
}

std::string ProgramPath() {
    return BuildDir() + "/glimmox";
}

namespace {

// Every directory a test process makes lives under one root of its own,
// removed when the process ends (GLIMMOX_KEEP_TEST_DIRS=1 keeps it).
struct TempRoot {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("glimmox-test-" + std::to_string(getpid()));
    ~TempRoot() {
        const char* keep = std::getenv("GLIMMOX_KEEP_TEST_DIRS");
        std::error_code ignored;
        if (!keep || std::string(keep) != "1") std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& TempRootPath() {
    static TempRoot root;
    return root.path;
}

}  // namespace

std::string MakeTempDir(const std::string& name) {
    const auto base = TempRootPath() / name;
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base.string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::size_t FileCount(const std::string& dir) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) n += entry.is_regular_file();
    return n;
}

// Throws (nlohmann::json's errors) on a dump that is not JSON or lacks a field.
Dump ParseDump(const std::string& json) {
    const nlohmann::json dump = nlohmann::json::parse(json);
    Dump d;
    d.end = dump.at("end").get<std::string>();
    if (!dump.at("exitCode").is_null()) d.exitCode = dump["exitCode"].get<int>();
    d.clockMs = dump.at("clockMs").get<long long>();
    d.cursorColumn = dump.at("cursor").at(0).get<int>();
    d.cursorRow = dump.at("cursor").at(1).get<int>();
    d.cellWidth = dump.at("cellWidth").get<int>();
    d.attribute = dump.at("attribute").get<int>();
    d.keysLeft = dump.at("keysLeft").get<long>();
    d.cells = HexBytes(dump.at("cells").get<std::string>());
    d.dac = HexBytes(dump.at("dac").get<std::string>());
    d.font = HexBytes(dump.at("font").get<std::string>());
    d.text = dump.at("text").get<std::vector<std::string>>();
    return d;
}

std::vector<TraceEvent> ParseTrace(const std::string& text) {
    std::vector<TraceEvent> events;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        TraceEvent e;
        words >> e.ms >> e.kind;
        for (std::string w; words >> w;) e.args.push_back(w);
        events.push_back(e);
    }
    return events;
}

std::vector<int> Waits(const std::vector<TraceEvent>& trace) {
    std::vector<int> waits;
    for (const auto& e : trace)
        if (e.kind == "wait") waits.push_back(std::stoi(e.args.at(0)));
    return waits;
}

std::vector<int> Repeat(int ms, int count) {
    return std::vector<int>(static_cast<std::size_t>(count), ms);
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

RunResult RunGlimmox(const std::vector<std::string>& args, const std::string& workDir,
                     const std::vector<std::string>& extraEnv, const std::string& program) {
    static int counter = 0;
    const std::string dir = MakeTempDir("run" + std::to_string(++counter));
    const std::string dump = dir + "/dump.json", trace = dir + "/trace.txt";
    std::string command = "cd " + ShellQuoted(workDir.empty() ? dir : workDir) + " && env";
    for (const auto& e : extraEnv) command += " " + ShellQuoted(e);
    // A run that hangs is a failure with status 124, not a stuck suite.
    command += " timeout -k 5 120 " + ShellQuoted(program.empty() ? ProgramPath() : program) +
               " --display=headless --dump=" + ShellQuoted(dump) + " --trace=" + ShellQuoted(trace);
    for (const auto& a : args) command += " " + ShellQuoted(a);
    command += " >" + ShellQuoted(dir + "/out.txt") + " 2>" + ShellQuoted(dir + "/err.txt") + " </dev/null";
    const int status = std::system(command.c_str());
    RunResult r;
    r.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(dir + "/out.txt");
    r.err = ReadFile(dir + "/err.txt");
    const std::string json = ReadFile(dump);
    if (!json.empty()) r.dump = ParseDump(json);
    r.trace = ParseTrace(ReadFile(trace));
    std::filesystem::remove_all(dir);
    return r;
}

ShellRun RunInShell(const std::string& dir, const std::string& words, const std::string& before) {
    int status = -1;
    Shell("cd " + ShellQuoted(dir) + " && " + before + " timeout -k 5 120 " + ShellQuoted(ProgramPath()) +
              " --display=headless " + words + " 2>err.txt </dev/null",
          &status);
    return {status, ReadFile(dir + "/err.txt")};
}

}  // namespace testing_support
