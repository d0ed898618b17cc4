/*
 * Hashes each exported file's bytes with Nettle and sets the digest between the byte count and the
 * path on that file's line.
 */
#include "export/manifest_file.h"

#include <nettle/sha2.h>

#include <cstdint>

namespace exports {

std::string Sha256Hex(const std::string& bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    // The high nibble goes first and zeros are kept, so byte 0x0A gives "0a" and a digest always
    // has 64 digits.
    for (uint8_t b : digest) {
        out += HEX[b >> 4];
        out += HEX[b & 15];
    }
    return out;
}

std::string ManifestFile(const std::vector<ExportedFile>& files) {
    std::string out = "# glimmox issue #1: size in bytes, SHA-256 and path of every file\n";
    for (const ExportedFile& f : files)
        out += std::to_string(f.bytes.size()) + "  " + Sha256Hex(f.bytes) + "  " + f.path + "\n";
    return out;
}

}  // namespace exports
