// The signals that end an export (TERM, INT, HUP, QUIT, PIPE) are caught
// while it runs, so that it can take back what it wrote before it ends;
// one its parent ignored stays ignored. SIGXFSZ is ignored, so that a file
// size limit fails the write (EFBIG) instead of ending the program.
#pragma once

namespace exports {

class ExportSignals {
  public:
    ExportSignals();
    ~ExportSignals();
    ExportSignals(const ExportSignals&) = delete;
    ExportSignals& operator=(const ExportSignals&) = delete;
};

// The first signal caught since the export began, or 0.
int CaughtSignal();

}  // namespace exports
