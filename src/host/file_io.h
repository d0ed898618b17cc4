// Writing report files whole or not at all.
#pragma once

#include <string>

namespace host {

// Writes to path.tmp, then renames it over path. False on failure.
bool WriteFileWhole(const std::string& path, const std::string& bytes);

}  // namespace host
