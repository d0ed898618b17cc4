// Whole files in and out, for the run reports and the build tools.
#pragma once

#include <string>

namespace pc {

// Reads all of path into bytes. False when it cannot be read.
bool ReadFileWhole(const std::string& path, std::string& bytes);

// Writes to path.tmp, then renames it over path: the file is there whole
// or not at all. False on failure.
bool WriteFileWhole(const std::string& path, const std::string& bytes);

// Where an output file is written until it is whole: path.tmp beside it,
// or path itself when path is a device, a pipe or anything but a plain
// file, which a rename must never replace.
std::string StagingPath(const std::string& path);

// Moves a finished staging file into place; false on failure (the staging
// file is then removed).
bool CommitStaged(const std::string& staging, const std::string& path);

// Gives up a staging file.
void DiscardStaged(const std::string& staging, const std::string& path);

}  // namespace pc
