#include "pc/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace pc {
namespace {

bool (*stopWaiting)() = nullptr;

// A FIFO opens for writing once a reader comes, as the shell's > waits;
// the wait is polled so that an ending signal ends it too.
int OpenFifo(const std::string& path) {
    for (;;) {
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO) return -1;
        if (stopWaiting && stopWaiting()) {
            errno = EINTR;
            return -1;
        }
        const timespec rest{0, 20'000'000};
        nanosleep(&rest, nullptr);
    }
}

std::FILE* OpenInPlace(const std::string& path) {
    int fd = DescriptorOf(path);
    if (fd >= 0) {
        fd = dup(fd);
    } else {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            fd = OpenFifo(path);
        else
            fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
    return file;
}

mode_t CurrentUmask() {
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// The staging file takes a short name in the target's folder (a target's
// name may already be as long as the file system allows), and the mode,
// owner and group of the file it replaces; a new file gets 0666 less the
// umask, as the shell's > gives.
std::FILE* OpenStaging(const std::string& path, std::string& staging) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string pattern = folder + ".glimmox-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return nullptr;
    struct stat old {};
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Owner and group first (a change of owner clears set-id bits); a
        // user who may not give the file away may still keep its group.
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
            errno = 0;
        fchmod(fd, old.st_mode & 07777);
    } else {
        fchmod(fd, 0666 & ~CurrentUmask());
    }
    staging = pattern;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(staging.c_str());
        staging.clear();
    }
    return file;
}

int ErrnoOr(int fallback) {
    return errno ? errno : fallback;
}

}  // namespace

int DescriptorOf(const std::string& path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::size_t n = std::strlen(prefix);
        if (path.compare(0, n, prefix) != 0 || path.size() == n || path.size() > n + 6) continue;
        if (path.find_first_not_of("0123456789", n) != std::string::npos) continue;
        return std::atoi(path.c_str() + n);
    }
    return -1;
}

bool ReadFileWhole(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool WrittenInPlace(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return errno != ENOENT;
    return !S_ISREG(info.st_mode);
}

bool OpenOutput(OutputFile& out, const std::string& path) {
    out = OutputFile{};
    out.path = path;
    errno = 0;
    if (WrittenInPlace(path))
        out.file = OpenInPlace(path);
    else if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
        out.file = nullptr;  // a file the user may not write is not replaced either
    else
        out.file = OpenStaging(path, out.staging);
    if (!out.file) out.error = ErrnoOr(EIO);
    return out.file != nullptr;
}

bool WriteOutput(OutputFile& out, const void* data, std::size_t size) {
    if (!out.file || out.error) return false;
    errno = 0;
    if (size > 0 && std::fwrite(data, 1, size, out.file) != size) out.error = ErrnoOr(EIO);
    return out.error == 0;
}

bool FinishOutput(OutputFile& out) {
    if (!out.file) {
        if (!out.error) out.error = EBADF;
        return false;
    }
    errno = 0;
    if (std::fflush(out.file) != 0 && !out.error) out.error = ErrnoOr(EIO);
    if (!out.error && !out.staging.empty() && fsync(fileno(out.file)) != 0) out.error = ErrnoOr(EIO);
    if (std::fclose(out.file) != 0 && !out.error) out.error = ErrnoOr(EIO);
    out.file = nullptr;
    if (!out.error && !out.staging.empty() && std::rename(out.staging.c_str(), out.path.c_str()) != 0)
        out.error = ErrnoOr(EIO);
    if (out.error && !out.staging.empty()) unlink(out.staging.c_str());
    return out.error == 0;
}

void AbandonOutput(OutputFile& out) {
    if (out.file) std::fclose(out.file);
    out.file = nullptr;
    if (!out.staging.empty()) unlink(out.staging.c_str());
}

std::string OutputFailure(const OutputFile& out) {
    return "cannot write " + out.path + ": " + std::strerror(out.error ? out.error : EIO);
}

bool WriteFileWhole(const std::string& path, const std::string& bytes, std::string* error) {
    OutputFile out;
    const bool ok =
        OpenOutput(out, path) && WriteOutput(out, bytes.data(), bytes.size()) && FinishOutput(out);
    if (!ok) {
        AbandonOutput(out);
        if (error) *error = OutputFailure(out);
    }
    return ok;
}

namespace {
int standardOutputError = 0;
}

void StopWaitingWhen(bool (*stop)()) {
    stopWaiting = stop;
}

bool FlushStandardOutput() {
    errno = 0;
    const bool ok = std::fflush(stdout) == 0 && !std::ferror(stdout);
    // A failed write earlier left the flag and its errno may be gone:
    // writing nothing more tells nothing, so ask the descriptor itself.
    if (!ok && !standardOutputError)
        standardOutputError = errno ? errno : fcntl(STDOUT_FILENO, F_GETFL) < 0 ? EBADF : EIO;
    return ok;
}

std::string StandardOutputFailure() {
    return std::string("cannot write the standard output: ") +
           std::strerror(standardOutputError ? standardOutputError : EIO);
}

}  // namespace pc
