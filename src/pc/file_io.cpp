#include "pc/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pc {
namespace {

// /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N name descriptors
// the program already holds: writing through them keeps a >> redirection
// appending instead of truncating what the shell opened.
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

std::FILE* OpenInPlace(const std::string& path) {
    const int fd = DescriptorOf(path);
    if (fd >= 0) {
        const int copy = dup(fd);
        if (copy < 0) return nullptr;
        std::FILE* file = fdopen(copy, "wb");
        if (!file) close(copy);
        return file;
    }
    return std::fopen(path.c_str(), "wb");
}

std::FILE* OpenStaging(const std::string& path, std::string& staging) {
    std::vector<char> name(path.begin(), path.end());
    const std::string suffix = ".tmp-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return nullptr;
    fchmod(fd, 0644);  // what a plain fopen would have made under the usual umask
    staging = name.data();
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
    out.file = WrittenInPlace(path) ? OpenInPlace(path) : OpenStaging(path, out.staging);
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

}  // namespace pc
