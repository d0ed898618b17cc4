// Whole files in and out, for the run reports and the build tools.
#pragma once

#include <string>

namespace host {

// Reads all of path into bytes. False when it cannot be read.
bool ReadFileWhole(const std::string& path, std::string& bytes);

// Writes to path.tmp, then renames it over path: the file is there whole
// or not at all. False on failure.
bool WriteFileWhole(const std::string& path, const std::string& bytes);

}  // namespace host
