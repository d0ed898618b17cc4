#include "pc/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "pc/host.h"

#ifndef GLIMMOX_DATA_DIR
#define GLIMMOX_DATA_DIR "/usr/local/share/games/glimmox"
#endif
#ifndef GLIMMOX_RELATIVE_DATA_DIR
#define GLIMMOX_RELATIVE_DATA_DIR "../share/games/glimmox"
#endif

namespace pc {
namespace {

int DosErrorOf(int error) {
    switch (error) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    default:
        return 100;
    }
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::vector<std::string> DataDirectories() {
    std::vector<std::string> places = {"."};
    const std::filesystem::path program = std::filesystem::path(ProgramFilePath()).parent_path();
    if (!program.empty()) {
        places.push_back(program.string());
        std::error_code error;
        const auto relative = std::filesystem::weakly_canonical(program / GLIMMOX_RELATIVE_DATA_DIR, error);
        if (!error) places.push_back(relative.string());
    }
    places.push_back(GLIMMOX_DATA_DIR);
    std::vector<std::string> unique;
    for (const std::string& p : places)
        if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(p);
    return unique;
}

std::FILE* OpenRegularFile(const std::string& path, int& dosError, std::string& note) {
    dosError = 0;
    note.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        dosError = DosErrorOf(errno);
        note = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        note = fstat(fd, &info) == 0 ? KindOf(info.st_mode) : std::strerror(errno);
        close(fd);
        dosError = DosErrorOf(EIO);  // as a directory always gave: it opens, but reads fail
        return nullptr;
    }
    // Reads of a regular file never block; the flag only mattered for open.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        dosError = DosErrorOf(errno);
        note = std::strerror(errno);
        close(fd);
    }
    return file;
}

std::FILE* FindAndOpenDataFile(const std::string& name, int& dosError, std::string& note) {
    if (name.find('/') != std::string::npos) return OpenRegularFile(name, dosError, note);
    std::string tried;
    for (const std::string& place : DataDirectories()) {
        const std::string path = place == "." ? name : place + "/" + name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) {
            tried += (tried.empty() ? "" : ", ") + place;
            continue;
        }
        std::FILE* file = OpenRegularFile(path, dosError, note);
        if (!file) note = path + ": " + note;
        return file;
    }
    dosError = DosErrorOf(ENOENT);
    note = "not found in " + tried;
    return nullptr;
}

}  // namespace pc
