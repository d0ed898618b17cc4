// The folder --export=DIR writes into: what stands there before, whether
// it holds an earlier export, and the folders the export makes for itself.
#pragma once

#include <string>
#include <vector>

namespace exports {

struct ExportFolder {
    std::string dir;
    bool force = false;
    std::string createdTop;                 // the outermost folder the export made
    std::vector<std::string> earlierFiles;  // the earlier export's files, by its MANIFEST
    int lock = -1;                          // the folder open, flock()ed while the export runs
};

// What can be known before the files are made: a folder or nothing at
// dir (a dangling link is named as one), and a folder not empty only when
// it holds an earlier export or with --force. Takes the folder's lock and
// first takes back what a killed export left there. False with a line.
bool InspectFolder(ExportFolder& folder, std::string& error);

// Makes the folder, and any missing above it, when there was none; then
// locks it. False with a line.
bool OpenFolder(ExportFolder& folder, std::string& error);

// Unlocks; after a failure, removes again the folders the export made.
void CloseFolder(ExportFolder& folder, bool failed);

}  // namespace exports
