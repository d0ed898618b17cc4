/*
 * Decides whether an export may write into a directory, holds an flock on it meanwhile, and
 * removes the directories the export made if it fails. InspectFolder runs before the files are
 * made and locks a directory that exists; OpenFolder later creates and locks one that did not.
 * ExportFolder::lock tells the two cases apart, as -1 means that nothing is locked yet.
 * CloseFolder ends both.
 */
#include "export/export_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "export/manifest_file.h"
#include "export/staged_export.h"
#include "pc/file_io.h"

namespace exports {
namespace {

namespace fs = std::filesystem;

constexpr off_t LARGEST_MANIFEST = 1 << 20;

std::string KindOf(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something else";
}

bool Lock(ExportFolder& folder, std::string& error) {
    folder.lock = open(folder.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.lock < 0) {
        error = "cannot export to " + folder.dir + ": " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes a second export fail at once instead of waiting for the first. The descriptor
    // stays in folder.lock even then, so CloseFolder must still be called.
    if (flock(folder.lock, LOCK_EX | LOCK_NB) == 0) return true;
    error = "cannot export to " + folder.dir + ": another export is writing into it";
    return false;
}

// Why the files at dir are not the export its MANIFEST lists, or "".
std::string ManifestMismatch(const std::string& dir, std::vector<std::string>& paths) {
    const std::string manifest = dir + "/" + MANIFEST_NAME;
    struct stat s {};
    if (lstat(manifest.c_str(), &s) != 0) return std::string("no ") + MANIFEST_NAME;
    std::string text;
    std::vector<ManifestEntry> entries;
    if (!S_ISREG(s.st_mode) || s.st_size > LARGEST_MANIFEST || !pc::ReadFileWhole(manifest, text) ||
        !ParseManifest(text, entries))
        return std::string("its ") + MANIFEST_NAME + " was not written by glimmox";
    for (const ManifestEntry& entry : entries) {
        const std::string path = dir + "/" + entry.path;
        std::string sha256;
        if (lstat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return entry.path + " is missing";
        // The size is compared first, so a file of another length is not hashed.
        if (static_cast<std::size_t>(s.st_size) != entry.size || !Sha256OfFile(path, sha256) ||
            sha256 != entry.sha256)
            return entry.path + " has changed since";
        // After a later mismatch paths still holds the entries that matched; InspectFolder clears
        // them.
        paths.push_back(entry.path);
    }
    return "";
}

}  // namespace

bool InspectFolder(ExportFolder& folder, std::string& error) {
    const std::string& dir = folder.dir;
    std::string name = dir;  // "dl/" is looked at as the link "dl" it names
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    struct stat s {};
    if (lstat(name.c_str(), &s) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;  // made later, or refused then
        error = "cannot export to " + dir + ": " + std::strerror(errno);
        return false;
    }
    // stat overwrites s with the link's target, so the checks below judge the target and not the
    // link.
    if (S_ISLNK(s.st_mode) && stat(dir.c_str(), &s) != 0) {
        const int reason = errno;
        std::error_code ec;
        const std::string target = fs::read_symlink(name, ec).string();
        error =
            "cannot export to " + dir + ": it is a symbolic link to " + target +
            (reason == ENOENT ? ", which does not exist"
                              : ", which cannot be followed (" + std::string(std::strerror(reason)) + ")");
        return false;
    }
    if (!S_ISDIR(s.st_mode)) {
        error = "cannot export to " + dir + ": it is " + KindOf(s.st_mode) + ", not a folder";
        return false;
    }
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "cannot export to " + dir + ": " + std::strerror(errno);
        return false;
    }
    if (!Lock(folder, error)) return false;
    // Only under the lock: without it, the files of an export still running could be taken for
    // those of a killed one. It comes before is_empty, so that a folder can count as empty once
    // such remains are gone.
    RecoverKilledExports(dir);
    std::error_code ec;
    if (fs::is_empty(dir, ec) && !ec) return true;
    const std::string mismatch = ManifestMismatch(dir, folder.earlierFiles);
    if (mismatch.empty()) return true;
    // With --force, nothing that stands there counts as an earlier export's file.
    folder.earlierFiles.clear();
    if (folder.force) return true;
    error = "cannot export to " + dir + ": the folder is not empty and holds no earlier export (" + mismatch +
            "); --force writes into it all the same";
    return false;
}

bool OpenFolder(ExportFolder& folder, std::string& error) {
    if (folder.lock >= 0) return true;
    // The missing folders, innermost first, then made outermost first.
    std::vector<fs::path> missing;
    struct stat s {};
    fs::path inner = fs::path(folder.dir).lexically_normal();
    if (inner.filename().empty()) inner = inner.parent_path();  // "out/"
    // For a/b/c with only a present, missing becomes a/b/c, a/b; the loop below makes a/b first,
    // and createdTop becomes a/b. A relative path ends at the empty parent, an absolute one at the
    // root, which is its own parent.
    for (fs::path p = inner; !p.empty() && lstat(p.c_str(), &s) != 0; p = p.parent_path()) {
        if (errno != ENOENT) break;
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto p = missing.rbegin(); p != missing.rend(); ++p) {
        if (mkdir(p->c_str(), 0777) != 0) {
            error = "cannot create " + folder.dir + ": " + std::strerror(errno);
            CloseFolder(folder, true);
            return false;
        }
        if (folder.createdTop.empty()) folder.createdTop = p->string();
    }
    // No part was absent by ENOENT, yet the path cannot be reached, for instance because something
    // above it is a plain file.
    if (missing.empty() && lstat(folder.dir.c_str(), &s) != 0) {
        error = "cannot create " + folder.dir + ": " + std::strerror(errno);
        return false;
    }
    if (Lock(folder, error)) return true;
    CloseFolder(folder, true);
    return false;
}

void CloseFolder(ExportFolder& folder, bool failed) {
    if (folder.lock >= 0) close(folder.lock);
    folder.lock = -1;
    // createdTop is empty when the export made no folder, so one that stood there before is not
    // removed. With both fields reset a second call does nothing, as when Abandoned follows a
    // failed OpenFolder.
    if (!failed || folder.createdTop.empty()) return;
    std::error_code ec;
    fs::remove_all(folder.createdTop, ec);
    folder.createdTop.clear();
}

}  // namespace exports
