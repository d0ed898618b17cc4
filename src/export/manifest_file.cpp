/*
 * Writes the list of exported files with their sizes and digests, and reads such a list back
 * strictly. Writer and reader share one heading and one line form; the reader gives up at the
 * first line that departs from it. Digests of memory and of files on disk end in the same
 * hexadecimal form, so they can be compared as text.
 */
#include "export/manifest_file.h"

#include <nettle/sha2.h>

#include <cstdint>
#include <cstdio>
#include <sstream>

namespace exports {

namespace {

std::string HexDigest(sha256_ctx& context) {
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) {
        out += HEX[b >> 4];
        out += HEX[b & 15];
    }
    return out;
}

const char* const HEADING = "# glimmox issue #1: size in bytes, SHA-256 and path of every file";

bool IsHex(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    // The length check also refuses a digest cut short by the end of the line, which keeps the
    // later positions in ParseEntry within the string.
    return text.size() == 2 * SHA256_DIGEST_SIZE;
}

bool StaysInside(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    // getline yields no empty part after a final slash, so "a/" gets through the loop and is
    // refused here; "a//b" and "a/../b" fail inside it.
    return path.back() != '/';
}

// "SIZE  SHA256  PATH", the size in plain decimal digits.
bool ParseEntry(const std::string& line, ManifestEntry& entry) {
    const std::size_t first = line.find("  ");
    // At least one and at most 12 digits: stoull below would throw on none and cannot overflow on
    // 12.
    if (first == 0 || first == std::string::npos || first > 12) return false;
    const std::string size = line.substr(0, first);
    if (size.find_first_not_of("0123456789") != std::string::npos || (size.size() > 1 && size[0] == '0'))
        return false;
    entry.size = std::stoull(size);
    entry.sha256 = line.substr(first + 2, 2 * SHA256_DIGEST_SIZE);
    if (!IsHex(entry.sha256) || line.compare(first + 2 + entry.sha256.size(), 2, "  ") != 0) return false;
    // The path is the rest of the line, so spaces in it survive.
    entry.path = line.substr(first + 4 + entry.sha256.size());
    return StaysInside(entry.path);
}

}  // namespace

std::string Sha256Hex(const std::string& bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    return HexDigest(context);
}

bool Sha256OfFile(const std::string& path, std::string& hex) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    sha256_ctx context;
    sha256_init(&context);
    uint8_t chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        sha256_update(&context, n, chunk);
    // fread gives 0 both at the end and on an error; only ferror tells them apart, and it must be
    // asked before fclose. After a read error hex holds the digest of a part, so the result must
    // be checked first.
    const bool read = !std::ferror(file);
    std::fclose(file);
    hex = HexDigest(context);
    return read;
}

bool ParseManifest(const std::string& text, std::vector<ManifestEntry>& entries) {
    entries.clear();
    // Without this a text cut off within its last path could pass, since getline accepts a last
    // line with no line break.
    if (text.empty() || text.back() != '\n') return false;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != HEADING) return false;
    while (std::getline(lines, line)) {
        ManifestEntry entry;
        if (!ParseEntry(line, entry)) return false;
        entries.push_back(entry);
    }
    return !entries.empty();
}

std::string ManifestFile(const std::vector<ExportedFile>& files) {
    std::string out = std::string(HEADING) + "\n";
    for (const ExportedFile& f : files)
        out += std::to_string(f.bytes.size()) + "  " + Sha256Hex(f.bytes) + "  " + f.path + "\n";
    return out;
}

}  // namespace exports
