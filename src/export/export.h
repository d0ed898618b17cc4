// --export=DIR: the whole issue written as files that art archives and
// viewers read, headless and the same bytes on every run.
#pragma once

#include "pc/host_options.h"

namespace exports {

// Writes the export into options.exportDir; returns the exit status (0, or
// 1 after a line on stderr naming the path that failed).
int RunExport(const pc::HostOptions& options);

}  // namespace exports
