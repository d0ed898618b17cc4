// The promises every report keeps, tried as a careful user and a hostile
// path would: what can be known before the run is refused with status 2
// and nothing is drawn or written; a report to a FIFO waits for a reader
// and the ending signals end that wait; modes are the target's; messages
// never carry raw control or format characters; a lost standard output is
// an error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/run_glimmox.h"
#include "support/shell.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The program in dir, a few keys in (n,Down,Enter), with the options given
// as shell words; before is shell run first in the same shell (a umask).
ShellRun Glimmox(const std::string& dir, const std::string& options, const std::string& before = "") {
    // The options reach a shell as they are, so a caller must quote a path that has special
    // characters.
    return RunInShell(dir, "--keys=n,Down,Enter /NS " + options, before);
}

// Newlines are counted, so a complete one-line message gives 1.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Hidden files count too, so a staging file left behind would show; subfolders are not entered.
std::size_t EntriesIn(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(ReportRules, WhatCanBeKnownBeforeTheRunIsRefusedWithStatusTwo) {
    struct Case {
        const char* what;
        std::string setUp;   // shell, in the folder
        std::string target;  // the report's path
        const char* reason;
    };
    // The set-up runs after "&&", so a case with nothing to prepare uses the command true. The
    // long name has 300 characters, more than the 255 that common file systems allow, and
    // descriptor 9 is not open in the shell.
    const std::vector<Case> cases = {
        {"a link to a missing folder", "ln -s /nonexistent/x bad.lnk", "bad.lnk",
         "No such file or directory"},
        {"a link to itself", "ln -s lp lp", "lp", "Too many levels of symbolic links"},
        {"a name too long", "true", std::string(300, 'a'), "File name too long"},
        {"a closed descriptor", "true", "/dev/fd/9", "Bad file descriptor"},
        {"a directory", "mkdir sub", "sub", "Is a directory"},
    };
    for (const char* option : {"--dump", "--trace", "--screenshot", "--audio"}) {
        for (const Case& c : cases) {
            const std::string dir = MakeTempDir("refused");
            Shell("cd " + ShellQuoted(dir) + " && " + c.setUp);
            // Counted after the set-up, so that the links and folders made there are not taken for
            // output of the run.
            const std::size_t before = EntriesIn(dir);
            const ShellRun run = Glimmox(dir, std::string(option) + "=" + c.target);
            EXPECT_EQ(run.status, 2) << option << ", " << c.what << ": " << run.err;
            EXPECT_EQ(Lines(run.err), 1u) << option << ", " << c.what << ": " << run.err;
            EXPECT_NE(run.err.find(c.reason), std::string::npos)
                << option << ", " << c.what << ": " << run.err;
            // The run's own error text is the one new entry; one more would mean a report was
            // begun before the refusal.
            EXPECT_EQ(EntriesIn(dir), before + 1) << "only err.txt: " << c.what;
        }
    }
}

TEST(ReportRules, TwoReportsOnOneFileAreRefused) {
    struct Case {
        std::string setUp, options;
        int status;
    };
    // Two reports clash by the same name, through a link, or through different paths to a file
    // that does not exist yet: "d/../y" and "y" match only once the folder is resolved. /dev/null
    // may be shared by several reports, and different names are accepted.
    const std::vector<Case> cases = {
        {"true", "--dump=x --trace=x", 2},
        {"true", "--screenshot=x.png --audio=x.png", 2},
        {"touch t && ln -s t l", "--dump=t --trace=l", 2},
        {"mkdir d", "--dump=d/../y --screenshot=y", 2},
        {"true", "--dump=/dev/null --trace=/dev/null --audio=/dev/null", 0},
        {"true", "--dump=a --trace=b", 0},
    };
    for (const Case& c : cases) {
        const std::string dir = MakeTempDir("twice");
        Shell("cd " + ShellQuoted(dir) + " && " + c.setUp);
        const ShellRun run = Glimmox(dir, c.options);
        EXPECT_EQ(run.status, c.status) << c.options << ": " << run.err;
        if (c.status == 2) {
            EXPECT_NE(run.err.find("name the same file"), std::string::npos) << run.err;
        }
    }
}

TEST(ReportRules, ALongNameTheFileSystemTakesIsAReport) {
    const std::string dir = MakeTempDir("longname");
    // A name of 250 characters is within the usual limit of 255 but leaves room for only five
    // more, so a staging name made by adding a longer ending to it would be refused.
    const std::string name(250, 'r');
    const ShellRun run = Glimmox(dir, "--dump=" + name);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(dir + "/" + name).substr(0, 7), "{\"end\":");
    // The two entries are the report and err.txt.
    EXPECT_EQ(EntriesIn(dir), 2u) << "no staging file left";
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    // The mask drops the file type and keeps the permission bits. The struct starts at zero, so a
    // file that is not there gives 0 and fails the comparison.
    return info.st_mode & 07777;
}

TEST(ReportRules, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
    const std::string dir = MakeTempDir("modes");
    WriteFile(dir + "/kept", "old");
    // The mode is set by hand because that of a new file depends on the umask the tests run under.
    chmod((dir + "/kept").c_str(), 0600);
    EXPECT_EQ(Glimmox(dir, "--dump=kept --screenshot=shot.png", "umask 022;").status, 0);
    // With umask 022 a new file gets 0666 without 022, which is 0644, as the screenshot does. The
    // replaced file still has 0600, so its mode was carried over. In the same way 077 gives 0600
    // and 002 gives 0664.
    EXPECT_EQ(ModeOf(dir + "/kept"), 0600u);
    EXPECT_EQ(ModeOf(dir + "/shot.png"), 0644u);
    EXPECT_EQ(Glimmox(dir, "--trace=private", "umask 077;").status, 0);
    EXPECT_EQ(ModeOf(dir + "/private"), 0600u);
    EXPECT_EQ(Glimmox(dir, "--trace=shared", "umask 002;").status, 0);
    EXPECT_EQ(ModeOf(dir + "/shared"), 0664u);
}

// As root every file is writable; the refusal is the ordinary user's.
TEST(ReportRules, AFileTheUserMayNotWriteIsRefusedAndKept) {
    const std::string dir = MakeTempDir("readonly");
    // Everyone may create and rename files in the folder, so the refusal must come from the mode
    // of the file itself: replacing it by a rename would otherwise succeed.
    chmod(dir.c_str(), 0777);
    WriteFile(dir + "/ro", "mine");
    chmod((dir + "/ro").c_str(), 0444);
    // When the tests run as root, the program is started under an ordinary user id, without root's
    // groups.
    const std::string asUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    int status = -1;
    const std::string err = Shell("cd " + ShellQuoted(dir) + " && " + asUser + ShellQuoted(ProgramPath()) +
                                      " --display=headless --keys=n /NS --dump=ro 2>&1",
                                  &status);
    EXPECT_EQ(status, 2) << err;
    EXPECT_NE(err.find("cannot write ro: Permission denied"), std::string::npos) << err;
    EXPECT_EQ(ReadFile(dir + "/ro"), "mine");
}

TEST(ReportRules, AnEndingSignalEndsTheWaitForAFifosReader) {
    // A shell reports a process ended by a signal as 128 plus its number: 15 gives 143, 2 gives
    // 130 and 1 gives 129.
    for (const auto& [signal, status] : {std::pair{"TERM", 143}, {"INT", 130}, {"HUP", 129}}) {
        for (const char* option : {"--dump", "--trace"}) {
            const std::string dir = MakeTempDir("fifo");
            ASSERT_EQ(mkfifo((dir + "/ff").c_str(), 0600), 0);
            // This is the status of the outer shell. The status under test is the one that the
            // inner echo prints.
            int ignored = -1;
            // No reader ever comes: only the signal can end the run. Job
            // control on, so the background job's SIGINT is not ignored.
            const std::string out = Shell("cd " + ShellQuoted(dir) + " && bash -c " +
                                              ShellQuoted("set -m; " + ShellQuoted(ProgramPath()) +
                                                          " --display=headless --keys=n /NS " + option +
                                                          "=ff 2>/dev/null & pid=$!; sleep 0.5; kill -" +
                                                          signal + " $pid; wait $pid; echo $?"),
                                          &ignored);
            // Standard error is discarded inside, so the output holds just the number to parse.
            EXPECT_EQ(std::stoi(out), status) << option << " " << signal;
        }
    }
}

TEST(ReportRules, AFifoIsWrittenOnceItsReaderComes) {
    const std::string dir = MakeTempDir("fiforead");
    ASSERT_EQ(mkfifo((dir + "/ff").c_str(), 0600), 0);
    const std::string out =
        Shell("cd " + ShellQuoted(dir) + " && (cat ff > got & " + ShellQuoted(ProgramPath()) +
              " --display=headless --keys=n /NS --dump=ff; echo $?; wait)");
    EXPECT_EQ(out, "0\n");
    EXPECT_EQ(ReadFile(dir + "/got").substr(0, 7), "{\"end\":");
}

TEST(ReportRules, AnIgnoredHangupStaysIgnored) {
    const std::string dir = MakeTempDir("nohup");
    ASSERT_EQ(mkfifo((dir + "/ff").c_str(), 0600), 0);
    const std::string out =
        Shell("cd " + ShellQuoted(dir) + " && (trap '' HUP; " + ShellQuoted(ProgramPath()) +
              " --display=headless --keys=n /NS --trace=ff 2>/dev/null & pid=$!; sleep 0.3; "
              "kill -HUP $pid; sleep 0.5; kill -0 $pid && echo alive; kill -TERM $pid; "
              "wait $pid; echo $?)");
    EXPECT_EQ(out, "alive\n143\n");
}

TEST(ReportRules, MessagesEscapeControlAndFormatCharacters) {
    const std::string dir = MakeTempDir("escapes");
    // The first path carries an escape and a bell character, the second the UTF-8 bytes of U+202E,
    // which turns the direction of the text after it. The folder does not exist, so both are
    // refused with a message that repeats the path.
    for (const std::string target : {"/nonexistent/\x1b[2Jx\a",
                                     "/nonexistent/abc\xe2\x80\xae"
                                     "gnp.exe"}) {
        const ShellRun run = Glimmox(dir, "--dump=" + ShellQuoted(target));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.find_first_of("\x1b\a"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("\xe2\x80\xae"), std::string::npos) << run.err;
        EXPECT_TRUE(run.err.find("\\x1b[2Jx\\x07") != std::string::npos ||
                    run.err.find("abc\\u{202e}gnp.exe") != std::string::npos)
            << run.err;
    }
}

TEST(ReportRules, ALostStandardOutputIsStatusOne) {
    // Writes to /dev/full fail as on a full disk, and ">&-" starts the program with its standard
    // output closed.
    for (const std::string command : {"--help >/dev/full", "--version >/dev/full", "--help >&-"}) {
        int status = -1;
        // The redirection outside the brackets sends only the error text to the test; the inner
        // one still applies to the standard output.
        const std::string err = Shell("( " + ShellQuoted(ProgramPath()) + " " + command + " ) 2>&1", &status);
        EXPECT_EQ(status, 1) << command;
        EXPECT_NE(err.find("cannot write the standard output"), std::string::npos) << command << ": " << err;
        EXPECT_EQ(Lines(err), 1u) << err;
    }
}

TEST(ReportRules, TypedAheadKeysAreBoundedInAll) {
    std::string options;
    // Eleven options of 1000000 keys make 11000000. Each is below the limit of 10000000, so only a
    // count kept over all the options can refuse them.
    for (int i = 0; i < 11; ++i) options += " --keys=a*1000000";
    int status = -1;
    const std::string err =
        Shell(ShellQuoted(ProgramPath()) + " --display=headless" + options + " 2>&1", &status);
    EXPECT_EQ(status, 2) << err;
    EXPECT_NE(err.find("more than 10000000 keys in all"), std::string::npos) << err;
}

}  // namespace
