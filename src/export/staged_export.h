// An export is whole or absent. Its files are written first into a staging
// folder inside the export folder (DIR/.glimmox-export-XXXXXX/new), then
// moved into place one rename each: the earlier MANIFEST set aside first,
// every file it replaces kept under old/, the new MANIFEST moved in last.
// A failure or a caught signal at any step takes every step back, newest
// first, from the journal the staging folder holds; so does the next
// export, for one that was killed.
#pragma once

#include <string>
#include <vector>

#include "export/manifest_file.h"

namespace exports {

constexpr const char* STAGING_PREFIX = ".glimmox-export-";

struct Staging {
    std::string dir;                   // the export folder
    std::string path;                  // its staging folder; empty when none
    std::vector<std::string> journal;  // the moves of the commit, in order
};

// Writes each file under the staging folder, made now inside dir. False,
// with a line naming the file in dir that could not be written, on a
// failure or a caught signal; the staging folder is then gone.
bool StageFiles(Staging& staging, const std::vector<ExportedFile>& files, std::string& error);

// Moves the staged files into place; retire names the earlier export's
// files that the new one has not, taken out with it. On a failure or a
// caught signal every move is taken back and the result is false; either
// way the staging folder is gone.
bool CommitStaged(Staging& staging, const std::vector<ExportedFile>& files,
                  const std::vector<std::string>& retire, std::string& error);

// Takes back what the journal records (nothing before a commit) and
// removes the staging folder.
void AbandonStaging(Staging& staging);

// What a killed export left in dir: each staging folder's moves taken
// back, the folder removed.
void RecoverKilledExports(const std::string& dir);

}  // namespace exports
