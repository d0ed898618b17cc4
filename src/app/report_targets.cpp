#include "app/report_targets.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "pc/file_io.h"

namespace app {
namespace {

// Where a report would land: the file itself (device and inode) when it
// exists, else the name it would get once links are followed.
struct Target {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // when it does not exist yet
    bool characterDevice = false;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a chain of symbolic links ends at (the last one dangling).
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) return path;
        const std::string next(target, static_cast<std::size_t>(length));
        path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
    }
    return path;
}

// /dev/stdout, /dev/fd/N and the like name a descriptor: it must be open
// for writing.
int CheckDescriptorPath(const std::string& path) {
    const int fd = pc::DescriptorOf(path);
    if (fd < 0) return 0;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return EBADF;
    return 0;
}

// 0 when path can be written, else the reason (an errno), and where it lands.
int CheckTarget(const std::string& path, Target& target) {
    if (const int error = CheckDescriptorPath(path)) return error;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return EISDIR;
        if (access(path.c_str(), W_OK) != 0) return errno;
        target.device = info.st_dev;
        target.inode = info.st_ino;
        target.characterDevice = S_ISCHR(info.st_mode);
        return 0;
    }
    if (errno != ENOENT) return errno;
    // Not there yet (or a link to nothing): its folder must take a new file.
    const std::string landing = FollowLinks(path);
    const std::string folder = FolderOf(landing);
    struct stat folderInfo {};
    if (stat(folder.c_str(), &folderInfo) != 0) return errno;
    if (!S_ISDIR(folderInfo.st_mode)) return ENOTDIR;
    if (access(folder.c_str(), W_OK | X_OK) != 0) return errno;
    char resolved[PATH_MAX];
    target.name = (realpath(folder.c_str(), resolved) ? std::string(resolved) : folder) + "/" +
                  landing.substr(landing.rfind('/') == std::string::npos ? 0 : landing.rfind('/') + 1);
    return 0;
}

bool SameTarget(const Target& a, const Target& b) {
    if (!a.name.empty() || !b.name.empty()) return a.name == b.name;
    return a.device == b.device && a.inode == b.inode && !a.characterDevice;
}

}  // namespace

bool CheckReportTargets(const pc::HostOptions& options, std::string& error) {
    const std::pair<const char*, const std::string*> reports[] = {
        {"--dump", &options.dumpPath},
        {"--screenshot", &options.screenshotPath},
        {"--trace", &options.tracePath},
        {"--audio", &options.audioPath},
    };
    std::vector<std::pair<const char*, Target>> seen;
    for (const auto& [option, path] : reports) {
        if (path->empty()) continue;
        Target target;
        if (const int reason = CheckTarget(*path, target)) {
            error = "glimmox: cannot write " + *path + ": " + std::strerror(reason);
            return false;
        }
        for (const auto& [other, earlier] : seen)
            if (SameTarget(target, earlier)) {
                error = "glimmox: " + std::string(option) + " and " + other + " name the same file (" +
                        *path + "): one report would be lost";
                return false;
            }
        seen.emplace_back(option, target);
    }
    return true;
}

}  // namespace app
