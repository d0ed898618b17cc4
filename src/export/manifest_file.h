// MANIFEST: each exported file's size and SHA-256, so that an archive can
// check the set.
#pragma once

#include <string>
#include <vector>

namespace exports {

constexpr const char* MANIFEST_NAME = "MANIFEST";

struct ExportedFile {
    std::string path;  // relative to the export folder, with '/'
    std::string bytes;
};

// Lower-case hexadecimal.
std::string Sha256Hex(const std::string& bytes);

// A heading line, then "SIZE  SHA256  PATH" a file, in the order given.
std::string ManifestFile(const std::vector<ExportedFile>& files);

}  // namespace exports
