// MANIFEST: each exported file's size and SHA-256, so that an archive can
// check the set, and so that a later export knows the folder for its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace exports {

constexpr const char* MANIFEST_NAME = "MANIFEST";

struct ExportedFile {
    std::string path;  // relative to the export folder, with '/'
    std::string bytes;
};

struct ManifestEntry {
    std::size_t size = 0;
    std::string sha256;  // lower-case hexadecimal
    std::string path;
};

// Lower-case hexadecimal.
std::string Sha256Hex(const std::string& bytes);
// The same for a file, read a piece at a time; false when it cannot be read.
bool Sha256OfFile(const std::string& path, std::string& hex);

// A heading line, then "SIZE  SHA256  PATH" a file, in the order given.
std::string ManifestFile(const std::vector<ExportedFile>& files);

// The entries of text when it is a MANIFEST as ManifestFile writes it: its
// heading, then at least one line of that form whose path stays inside
// the folder (no "..", no leading '/', no empty part). False otherwise.
bool ParseManifest(const std::string& text, std::vector<ManifestEntry>& entries);

}  // namespace exports
