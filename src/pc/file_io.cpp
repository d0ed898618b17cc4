#include "pc/file_io.h"

#include <sys/stat.h>

#include <cstdio>

namespace pc {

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

std::string StagingPath(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return path;
    return path + ".tmp";
}

bool CommitStaged(const std::string& staging, const std::string& path) {
    if (staging == path) return true;
    if (std::rename(staging.c_str(), path.c_str()) == 0) return true;
    std::remove(staging.c_str());
    return false;
}

void DiscardStaged(const std::string& staging, const std::string& path) {
    if (staging != path) std::remove(staging.c_str());
}

bool WriteFileWhole(const std::string& path, const std::string& bytes) {
    const std::string staging = StagingPath(path);
    std::FILE* file = std::fopen(staging.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        DiscardStaged(staging, path);
        return false;
    }
    return CommitStaged(staging, path);
}

}  // namespace pc
