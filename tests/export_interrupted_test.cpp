// --export=DIR is whole or absent: export targets x interruptions, the real
// program each time. Writes are slowed with strace (each fsync held 0.3 s)
// so that a signal lands while the files are staged, or after they were
// moved in and before the export is done; the disk fills in a small tmpfs
// (as root) or the file-size limit stops a write.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "support/run_glimmox.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileCount;
using testing_support::MakeTempDir;
using testing_support::ReadFile;
using testing_support::RunGlimmox;
using testing_support::Shell;
using testing_support::ShellQuoted;
using testing_support::WriteFile;

// Every name under dir (hidden ones too) with its kind and bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> names;
    if (!fs::exists(fs::symlink_status(dir))) return names;
    names["."] = "folder";
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(entry.path(), dir).string();
        names[name] = entry.is_symlink()     ? "link " + fs::read_symlink(entry.path()).string()
                      : entry.is_directory() ? "folder"
                                             : "file " + ReadFile(entry.path().string());
    }
    return names;
}

std::set<std::string> ManifestPaths(const std::string& dir) {
    std::set<std::string> paths;
    std::istringstream lines(ReadFile(dir + "/MANIFEST"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') paths.insert(line.substr(line.rfind("  ") + 2));
    return paths;
}

// The MANIFEST, checked by sha256sum against the files it names.
bool ManifestHolds(const std::string& dir) {
    int status = -1;
    Shell("cd " + ShellQuoted(dir) +
              " && tail -n +2 MANIFEST | awk '{ print $2 \"  \" $3 }' | sha256sum -c --quiet",
          &status);
    return status == 0;
}

struct Target {
    const char* name;
    bool force;
    std::function<void(const std::string& dir, const std::string& earlier)> make;
    std::vector<std::string> readersFiles;  // left as they were by a --force export
    std::vector<std::string> retired;       // an earlier export's files the new one has not
};

// An earlier export that is not today's: a changed page, one file more,
// and its MANIFEST rewritten to match, as an older version would have left.
void OlderExport(const std::string& dir, const std::string& earlier) {
    fs::copy(earlier, dir, fs::copy_options::recursive);
    WriteFile(dir + "/index.html", "<p>an older page</p>\n");
    WriteFile(dir + "/text/retired-article.txt", "an article no longer in the issue\n");
    Shell("cd " + ShellQuoted(dir) +
          " && { head -1 MANIFEST; find . -type f ! -name MANIFEST | sed 's|^\\./||' | sort | while read -r "
          "f; do "
          "printf '%s  %s  %s\\n' \"$(stat -c %s \"$f\")\" \"$(sha256sum \"$f\" | cut -c1-64)\" \"$f\"; "
          "done; } "
          "> ../M && mv ../M MANIFEST");
}

void ReadersFolder(const std::string& dir, const std::string&) {
    fs::create_directories(dir + "/screens");
    WriteFile(dir + "/MANIFEST", "lib/Foo.pm\nlib/Bar.pm\n");
    WriteFile(dir + "/index.html", "<html>mine</html>\n");
    WriteFile(dir + "/notes.txt", "my notes\n");
    WriteFile(dir + "/screens/mine.png", "not a PNG");
}

const Target TARGETS[] = {
    {"a new folder", false, [](const std::string&, const std::string&) {}, {}, {}},
    {"an empty folder",
     false,
     [](const std::string& dir, const std::string&) { fs::create_directories(dir); },
     {},
     {}},
    {"an earlier export", false, OlderExport, {}, {"text/retired-article.txt"}},
    {"a reader's folder, --force", true, ReadersFolder, {"notes.txt", "screens/mine.png"}, {}},
};

enum class Outcome { WHOLE, AS_BEFORE };

struct Interruption {
    const char* name;
    int signal;           // sent once the state below is reached; 0: none
    const char* reached;  // a shell test on $d, the export folder
    Outcome outcome;
};

const char* const STAGING = "[ \"$(find \"$d\"/.glimmox-export-*/new -type f 2>/dev/null | wc -l)\" -ge 3 ]";
const char* const MOVED_IN =
    "[ -e \"$(echo \"$d\"/.glimmox-export-*/JOURNAL)\" ] && "
    "[ \"$(find \"$d\"/.glimmox-export-*/new -type f 2>/dev/null | wc -l)\" -eq 0 ]";

// Runs the export under strace, the fsync calls from the slowFrom'th on
// held, and sends the signal once reached holds; "status N", or "missed"
// when the state never came.
std::string RunSignalled(const std::string& dir, bool force, int signal, const char* reached, int slowFrom) {
    // Job control on: a background job of a plain script would start with
    // INT and QUIT ignored, and keep them ignored.
    const std::string script = "set -m; d=" + ShellQuoted(dir) +
                               // LeakSanitizer cannot run under a tracer; the rest of ASan can.
                               "; ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -D "
                               "-o /dev/null -e trace=fsync -e inject=fsync:delay_enter=300000:when=" +
                               std::to_string(slowFrom) + "+ " + ShellQuoted(testing_support::ProgramPath()) +
                               (force ? " --force" : "") +
                               " --export=\"$d\" >/dev/null 2>&1 & pid=$!; "
                               "for _ in $(seq 1000); do if " +
                               reached + "; then kill -" + std::to_string(signal) +
                               " $pid; wait $pid; echo \"status $?\"; exit; fi; sleep 0.02; done; "
                               "kill -9 $pid; wait $pid; echo missed";
    return Shell("bash -c " + ShellQuoted(script));
}

class ExportTargets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        earlier = MakeTempDir("export-interrupted") + "/earlier";
        status = RunGlimmox({"--export=" + earlier}).exitStatus;
    }
    void SetUp() override { ASSERT_EQ(status, 0); }

    // After a success: the new export whole, the reader's files as they
    // were, the earlier export's other files gone, nothing staged.
    void ExpectWhole(const Target& t, const std::string& dir,
                     const std::map<std::string, std::string>& before, const std::string& label) {
        EXPECT_TRUE(ManifestHolds(dir)) << label;
        std::set<std::string> expected = ManifestPaths(dir);
        expected.insert("MANIFEST");
        for (const std::string& name : t.readersFiles) {
            expected.insert(name);
            EXPECT_EQ(Snapshot(dir)[name], before.at(name)) << label << ": " << name;
        }
        std::set<std::string> files;
        for (const auto& [name, what] : Snapshot(dir))
            if (what.rfind("file ", 0) == 0) files.insert(name);
        EXPECT_EQ(files, expected) << label;
        for (const std::string& name : t.retired) EXPECT_FALSE(fs::exists(dir + "/" + name)) << label;
    }

    static std::string earlier;
    static int status;
};
std::string ExportTargets::earlier;
int ExportTargets::status = -1;

// Only the interrupted runs are slowed by strace; the full disk needs none.
class ExportInterrupted : public ExportTargets, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        ExportTargets::SetUp();
        GLIMMOX_NEED_TOOL("strace");
    }
};

// One target a test, so that they run side by side.
TEST_P(ExportInterrupted, EverySignalLeavesTheFolderAsItWasAndSuccessLeavesTheWholeExport) {
    const Interruption interruptions[] = {
        {"nothing", 0, nullptr, Outcome::WHOLE},
        {"TERM while staging", SIGTERM, STAGING, Outcome::AS_BEFORE},
        {"TERM after the files were moved in", SIGTERM, MOVED_IN, Outcome::AS_BEFORE},
        {"INT while staging", SIGINT, STAGING, Outcome::AS_BEFORE},
        {"HUP while staging", SIGHUP, STAGING, Outcome::AS_BEFORE},
        {"QUIT while staging", SIGQUIT, STAGING, Outcome::AS_BEFORE},
        {"PIPE while staging", SIGPIPE, STAGING, Outcome::AS_BEFORE},
        {"KILL while staging, then an export", SIGKILL, STAGING, Outcome::WHOLE},
        {"KILL after the files were moved in, then an export", SIGKILL, MOVED_IN, Outcome::WHOLE},
    };
    const Target& t = TARGETS[GetParam()];
    const std::string base = MakeTempDir("export-signals-" + std::to_string(GetParam()));
    int k = 0;
    for (const Interruption& i : interruptions) {
        // Every signal over the earlier export; TERM and KILL over the rest.
        if (i.signal && i.signal != SIGTERM && i.signal != SIGKILL &&
            std::string(t.name) != "an earlier export")
            continue;
        const std::string label = std::string(t.name) + ", " + i.name;
        const std::string dir = base + "/" + std::to_string(++k) + "/issue";
        fs::create_directories(fs::path(dir).parent_path());
        t.make(dir, earlier);
        const auto before = Snapshot(dir);
        if (i.signal == 0) {
            std::vector<std::string> args = {"--export=" + dir};
            if (t.force) args.push_back("--force");
            const auto r = RunGlimmox(args);
            EXPECT_EQ(r.exitStatus, 0) << label << ": " << r.err;
        } else {
            // After the moves only the folders' fsyncs are held: one a
            // file (the MANIFEST among them) and the journal's come first.
            const int slowFrom = i.reached == MOVED_IN ? static_cast<int>(FileCount(earlier)) + 2 : 1;
            EXPECT_EQ(RunSignalled(dir, t.force, i.signal, i.reached, slowFrom),
                      "status " + std::to_string(128 + i.signal) + "\n")
                << label;
        }
        if (i.signal == SIGKILL) {
            std::vector<std::string> args = {"--export=" + dir};
            if (t.force) args.push_back("--force");
            const auto r = RunGlimmox(args);
            EXPECT_EQ(r.exitStatus, 0) << label << ": " << r.err;
        }
        if (i.outcome == Outcome::AS_BEFORE)
            EXPECT_TRUE(Snapshot(dir) == before) << label;
        else
            ExpectWhole(t, dir, before, label);
    }
}

// A disk that fills up (a tmpfs with 200 KB left, when this may mount one)
// and a file-size limit: a failure, one line, the folder as it was.
TEST_F(ExportTargets, AFullDiskOrAFileSizeLimitLeavesTheFolderAsItWas) {
    const std::string base = MakeTempDir("export-full");
    const std::string disk = base + "/disk";
    fs::create_directories(disk);
    const bool mounted = geteuid() == 0 && mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8m") == 0;
    if (!mounted) std::printf("not root: the full disk is left out, the file-size limit stays\n");
    int k = 0;
    for (const Target& t : TARGETS)
        for (const bool full : {true, false}) {
            if (full && !mounted) continue;
            const std::string label = std::string(t.name) + (full ? ", a full disk" : ", a file-size limit");
            const std::string dir = (full ? disk : base) + "/" + std::to_string(++k) + "/issue";
            fs::remove(disk + "/filler");
            fs::create_directories(fs::path(dir).parent_path());
            t.make(dir, earlier);
            const auto before = Snapshot(dir);
            if (full)
                Shell("f=" + ShellQuoted(disk + "/filler") +
                      "; rm -f \"$f\"; fallocate -l $(( $(df -B1 --output=avail " + ShellQuoted(disk) +
                      " | tail -1) - 200000 )) \"$f\"");
            const std::string command =
                (full ? "" : "ulimit -f 100; ") + ShellQuoted(testing_support::ProgramPath()) +
                (t.force ? " --force" : "") + " --export=" + ShellQuoted(dir) + " 2>&1";
            int status = -1;
            const std::string out = Shell("bash -c " + ShellQuoted(command), &status);
            EXPECT_EQ(status, 1) << label << ": " << out;
            EXPECT_NE(out.find(full ? "No space left on device" : "File too large"), std::string::npos)
                << label << ": " << out;
            EXPECT_EQ(out.find('\n'), out.size() - 1) << label << ": " << out;
            EXPECT_TRUE(Snapshot(dir) == before) << label;
            if (full) fs::remove_all(fs::path(dir).parent_path());
        }
    if (mounted) umount(disk.c_str());
}

INSTANTIATE_TEST_SUITE_P(Targets, ExportInterrupted, ::testing::Range(0, 4));

}  // namespace
