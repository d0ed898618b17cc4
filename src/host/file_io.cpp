/*
 * Moves whole files in and out as byte strings through C stdio, in binary mode so that line ends
 * pass unchanged.
 */
#include "host/file_io.h"

#include <cstdio>

namespace host {

bool ReadFileWhole(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    // fread gives 0 both at the end and on an error, so only ferror tells a complete read from a
    // cut one.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool WriteFileWhole(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first because it flushes the last buffered bytes and can itself fail.
    if (std::fclose(file) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace host
