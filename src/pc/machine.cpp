// The machine's signals and its one way out.
#include "pc/machine.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/file_io.h"
#include "pc/message_text.h"
#include "pc/sound_device.h"

namespace pc {
namespace {

volatile std::sig_atomic_t pendingSignal = 0;

void OnSignal(int signal) {
    pendingSignal = signal;
}

}  // namespace

// Without SA_RESTART: a call blocked on a slow peer (a FIFO, a full pipe)
// returns at once, so the signal ends the run at any moment. A SIGINT or
// SIGHUP (or TERM) that the parent ignored (nohup, a background job)
// stays ignored.
void CatchEndSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signal, &action, nullptr);
    }
    StopWaitingWhen([] { return pendingSignal != 0; });
}

int PendingSignal() {
    return pendingSignal;
}

void EndIfSignalled() {
    if (pendingSignal) EndRun(false, 128 + pendingSignal);
}

void EndRun(bool keysUsedUp, int exitCode) {
    Machine& m = TheMachine();
    if (m.ending) std::_Exit(exitCode);
    m.ending = true;
    TraceLine(m.trace, ClockMs(m.clock), keysUsedUp ? "end keys" : "end exit " + std::to_string(exitCode));
    std::string error;
    if (!CloseTrace(m.trace, error)) ReportFailure(error);
    if (m.writeReports) m.writeReports(m, keysUsedUp, exitCode);
    for (auto hook = m.releaseHooks.rbegin(); hook != m.releaseHooks.rend(); ++hook) (*hook)();
    m.releaseHooks.clear();
    if (m.presenter && m.presenter->close) m.presenter->close(m);
    m.presenterClosed = true;
    if (NoSoundCard() && m.options.audioPath.empty())
        m.laterProblems.push_back(
            "no sound device could be opened, so the music was silent; to hear it anyway, record it with "
            "--audio=FILE.wav");
    for (const std::string& line : m.laterProblems) PrintMessage(line);
    if (!FlushStandardOutput()) ReportFailure(StandardOutputFailure());
    // A signal that came while the reports were written ends the run as
    // it would have a moment earlier.
    if (exitCode == 0 && pendingSignal) exitCode = 128 + pendingSignal;
    std::exit(exitCode == 0 && m.reportFailed ? 1 : exitCode);
}

}  // namespace pc
