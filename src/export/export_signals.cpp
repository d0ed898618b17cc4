/*
 * Records the first of the ending signals in a flag that the export polls, and puts the earlier
 * handlers back when the guard object goes.
 */
#include "export/export_signals.h"

#include <signal.h>

#include <csignal>

namespace exports {
namespace {

const int ENDING[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};
volatile std::sig_atomic_t caught = 0;
// Constructor and destructor walk it in the same order; the extra last slot is for SIGXFSZ. Being
// shared, it serves one ExportSignals at a time.
struct sigaction before[sizeof ENDING / sizeof ENDING[0] + 1];

void OnSignal(int signal) {
    if (!caught) caught = signal;
}

}  // namespace

// Without SA_RESTART: a write blocked on a slow disk returns, and the
// export stops at the next step.
ExportSignals::ExportSignals() {
    std::size_t k = 0;
    for (int signal : ENDING) {
        sigaction(signal, nullptr, &before[k]);
        struct sigaction action {};
        // Under nohup, for example, SIGHUP stays ignored.
        action.sa_handler = before[k].sa_handler == SIG_IGN ? SIG_IGN : OnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
        ++k;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &before[k]);
}

ExportSignals::~ExportSignals() {
    std::size_t k = 0;
    for (int signal : ENDING) sigaction(signal, &before[k++], nullptr);
    sigaction(SIGXFSZ, &before[k], nullptr);
}

int CaughtSignal() {
    return caught;
}

}  // namespace exports
