// What can be known about the reports before the run: a missing folder, a
// directory, a file the user may not write, a closed descriptor, two
// reports on one file. Such a report is refused before anything is drawn,
// as a bad option is (status 2); a failure found while writing is status 1.
#pragma once

#include <string>

#include "pc/host_options.h"

namespace app {

// False with one line ("glimmox: cannot write PATH: reason") when a report
// named in options cannot be written.
bool CheckReportTargets(const pc::HostOptions& options, std::string& error);

}  // namespace app
