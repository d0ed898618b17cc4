/*
 * Replaces a set of files in a folder by way of a staging subfolder, so that an interrupted export
 * can be taken back. StageFiles fills the subfolder, then CommitStaged writes a journal of steps
 * and carries them out by renaming, setting aside what stood there. AbandonStaging undoes the
 * journal backwards and deletes the subfolder; with an empty journal it only deletes.
 * RecoverKilledExports reads the journal of a dead run from disk and goes the same way.
 */
#include "export/staged_export.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "export/export_signals.h"
#include "pc/file_io.h"

namespace exports {
namespace {

namespace fs = std::filesystem;

const char* const JOURNAL = "JOURNAL";
const char* const KEPT_MANIFEST = "MANIFEST.old";

// lstat looks at a link itself, so a link whose target is gone still counts as something in the
// way.
bool Exists(const std::string& path) {
    struct stat s {};
    return lstat(path.c_str(), &s) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat s {};
    return lstat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// A new file with bytes, on the disk before it returns; 0 or the errno.
int WriteNewFile(const std::string& path, const std::string& bytes) {
    // O_EXCL makes an existing name an error, so nothing is overwritten.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = 0;
    for (std::size_t done = 0; !error && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // A short write goes on from done. An interrupted one is tried again unless a caught
        // signal asks the export to stop, and a write of 0 bytes counts as EIO, or the loop might
        // not end.
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR || CaughtSignal())
            error = n == 0 ? EIO : errno;
    }
    while (!error && fsync(fd) != 0)
        if (errno != EINTR || CaughtSignal()) error = errno;
    if (close(fd) != 0 && !error && errno != EINTR) error = errno;
    return error;
}

// False with errno set, as the calls around it leave it.
bool MakeParents(const std::string& root, const std::string& relative) {
    std::error_code ec;
    fs::create_directories((fs::path(root) / relative).parent_path(), ec);
    if (ec) errno = ec.value();
    return !ec;
}

// Syncing a file does not cover its name in the folder; that needs the folder's own sync. Failures
// are passed over.
void SyncFolder(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The folders the files go into, outer ones first: "screens", "a", "a/b".
std::vector<std::string> FoldersOf(const std::vector<ExportedFile>& files) {
    std::vector<std::string> folders;
    for (const ExportedFile& f : files)
        for (std::size_t slash = f.path.find('/'); slash != std::string::npos;
             slash = f.path.find('/', slash + 1))
            if (std::find(folders.begin(), folders.end(), f.path.substr(0, slash)) == folders.end())
                folders.push_back(f.path.substr(0, slash));
    return folders;
}

// A step of the journal: "keep" (the MANIFEST that stands there, set
// aside), "folder F" (made), "retire P" (an earlier file taken out), "file
// P" (the staged file moved in, the one it replaces kept).
struct Step {
    std::string kind, relative, placed, staged, kept;
};

// With path P, "file screens/menu.png" is placed at dir/screens/menu.png, staged at
// P/new/screens/menu.png and kept at P/old/screens/menu.png. Only the first space splits, so names
// may hold more. "keep" has none and stands for the MANIFEST.
Step Parse(const Staging& s, const std::string& line) {
    const std::size_t space = line.find(' ');
    Step step;
    step.kind = line.substr(0, space);
    step.relative = space == std::string::npos ? MANIFEST_NAME : line.substr(space + 1);
    step.placed = s.dir + "/" + step.relative;
    step.staged = s.path + "/new/" + step.relative;
    step.kept = step.kind == "keep" ? s.path + "/" + KEPT_MANIFEST : s.path + "/old/" + step.relative;
    return step;
}

bool SetAside(const Step& step, const Staging& s) {
    // Nothing there is no failure: a new file replaces nothing, and a file to retire may already
    // be gone.
    if (!Exists(step.placed)) return true;
    return (step.kind == "keep" || MakeParents(s.path + "/old", step.relative)) &&
           std::rename(step.placed.c_str(), step.kept.c_str()) == 0;
}

bool Do(const Staging& s, const std::string& line) {
    const Step step = Parse(s, line);
    if (step.kind == "folder") return mkdir(step.placed.c_str(), 0777) == 0 || IsFolder(step.placed);
    if (!SetAside(step, s)) return false;
    // "keep" and "retire" are complete once the earlier file is set aside.
    return step.kind != "file" || std::rename(step.staged.c_str(), step.placed.c_str()) == 0;
}

// Safe for a step never taken, taken halfway, or undone already (an
// undo cut short by SIGKILL runs again from the start): the new file goes
// back where it was staged, so a second pass finds nothing to move.
void Undo(const Staging& s, const std::string& line) {
    const Step step = Parse(s, line);
    if (step.kind == "folder") {
        rmdir(step.placed.c_str());  // only when empty again
        return;
    }
    // A staged file still in its place was never moved in, so whatever stands at placed is the
    // earlier file and must stay.
    if (step.kind == "file" && !Exists(step.staged)) std::rename(step.placed.c_str(), step.staged.c_str());
    if (Exists(step.kept)) std::rename(step.kept.c_str(), step.placed.c_str());
}

// An errno of 0 is told as EIO, so that a failure message never ends in "Success".
std::string Reason(int error) {
    return std::strerror(error ? error : EIO);
}

}  // namespace

bool StageFiles(Staging& staging, const std::vector<ExportedFile>& files, std::string& error) {
    std::string pattern = staging.dir + "/" + STAGING_PREFIX + "XXXXXX";
    if (!mkdtemp(pattern.data())) {
        error = "cannot write into " + staging.dir + ": " + Reason(errno);
        return false;
    }
    // Set only once the folder exists, so AbandonStaging has nothing to delete when mkdtemp fails.
    staging.path = pattern;
    for (const ExportedFile& f : files) {
        const int failure = CaughtSignal() ? EINTR
                            : !MakeParents(staging.path + "/new", f.path)
                                ? errno
                                : WriteNewFile(staging.path + "/new/" + f.path, f.bytes);
        if (failure) {
            error = "cannot write " + staging.dir + "/" + f.path + ": " + Reason(failure);
            AbandonStaging(staging);
            return false;
        }
    }
    return true;
}

bool CommitStaged(Staging& staging, const std::vector<ExportedFile>& files,
                  const std::vector<std::string>& retire, std::string& error) {
    // The old MANIFEST leaves first and the new one arrives last, so none stands in the folder
    // while files move. New folders come before the files that need them, outer ones first, as
    // mkdir makes one level. The files must include a staged MANIFEST, or the last step fails.
    std::vector<std::string> journal = {"keep"};
    const std::vector<std::string> folders = FoldersOf(files);
    for (const std::string& folder : folders)
        if (!IsFolder(staging.dir + "/" + folder)) journal.push_back("folder " + folder);
    for (const std::string& path : retire)
        if (path != MANIFEST_NAME) journal.push_back("retire " + path);
    for (const ExportedFile& f : files)
        if (f.path != MANIFEST_NAME) journal.push_back("file " + f.path);
    journal.push_back(std::string("file ") + MANIFEST_NAME);
    std::string text;
    for (const std::string& line : journal) text += line + "\n";
    // The journal is written and synced before the first move, so a run killed at any later step
    // leaves a list to undo. If writing it fails, staging.journal is still empty and only the
    // staging folder goes.
    const int failure = WriteNewFile(staging.path + "/" + JOURNAL, text);
    if (failure) {
        error = "cannot write into " + staging.dir + ": " + Reason(failure);
        AbandonStaging(staging);
        return false;
    }
    // All steps are handed over before the first is taken; Undo copes with those never reached.
    staging.journal = journal;
    for (const std::string& line : journal) {
        if (CaughtSignal() || !Do(staging, line)) {
            const int reason = CaughtSignal() ? EINTR : errno;
            error = "cannot move " + Parse(staging, line).placed + " into place: " + Reason(reason);
            AbandonStaging(staging);
            return false;
        }
    }
    // The moves are synced before the journal is removed; a power cut could otherwise keep the
    // removal and lose the moves.
    for (const std::string& folder : folders) SyncFolder(staging.dir + "/" + folder);
    SyncFolder(staging.dir);
    // The last point at which a signal takes the export back.
    if (CaughtSignal()) {
        AbandonStaging(staging);
        return false;
    }
    // Done. The journal goes first, so that an export killed while the rest
    // is removed leaves nothing the next one would take back.
    if (unlink((staging.path + "/" + JOURNAL).c_str()) != 0 && errno != ENOENT) {
        error = "cannot write into " + staging.dir + ": " + Reason(errno);
        AbandonStaging(staging);
        return false;
    }
    SyncFolder(staging.path);
    // With the steps still listed, the next call would undo the finished export.
    staging.journal.clear();
    AbandonStaging(staging);  // what was set aside goes
    // So do the folders that only retired files held.
    for (const std::string& path : retire)
        for (fs::path p = fs::path(path).parent_path(); !p.empty(); p = p.parent_path())
            rmdir((staging.dir + "/" + p.string()).c_str());
    return true;
}

void AbandonStaging(Staging& staging) {
    if (staging.path.empty()) return;
    // Backwards, so that files have left a new folder before rmdir tries it.
    for (auto line = staging.journal.rbegin(); line != staging.journal.rend(); ++line) Undo(staging, *line);
    staging.journal.clear();
    std::error_code ec;
    fs::remove_all(staging.path, ec);
    // An empty path makes a second call do nothing.
    staging.path.clear();
}

// Call it before StageFiles: it takes back every folder with the staging prefix, one in use
// included. The names are gathered first because undoing changes the folder being read.
void RecoverKilledExports(const std::string& dir) {
    std::vector<std::string> left;
    if (DIR* folder = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(folder))
            if (std::strncmp(entry->d_name, STAGING_PREFIX, std::strlen(STAGING_PREFIX)) == 0)
                left.push_back(dir + "/" + entry->d_name);
        closedir(folder);
    }
    for (const std::string& path : left) {
        if (!IsFolder(path)) continue;
        Staging staging{dir, path, {}};
        std::string text;
        // Without a readable journal, as after a run killed while staging, there are no steps to
        // undo and the folder is just deleted.
        if (pc::ReadFileWhole(path + "/" + JOURNAL, text)) {
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);)
                if (!line.empty()) staging.journal.push_back(line);
        }
        AbandonStaging(staging);
    }
}

}  // namespace exports
