// The machine's presenters, its signals and its one way out.
#include "pc/machine.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/sound_device.h"

namespace pc {
namespace {

std::vector<Presenter>& Registry() {
    static std::vector<Presenter> presenters;
    return presenters;
}

volatile std::sig_atomic_t pendingSignal = 0;

void OnSignal(int signal) {
    pendingSignal = signal;
}

}  // namespace

bool RegisterPresenter(const Presenter& presenter) {
    Registry().push_back(presenter);
    return true;
}

const Presenter* FindPresenter(const std::string& name) {
    for (const Presenter& p : Registry())
        if (name == p.name) return &p;
    return nullptr;
}

// A signal ignored when the program started (nohup, a script's background
// job) stays ignored.
void CatchEndSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction inherited {};
        sigaction(signal, nullptr, &inherited);
        if (inherited.sa_handler != SIG_IGN) std::signal(signal, OnSignal);
    }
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
    for (const std::string& line : m.laterProblems) std::fprintf(stderr, "glimmox: %s\n", line.c_str());
    if (std::fflush(stdout) != 0) ReportFailure("cannot write the standard output");
    std::exit(exitCode == 0 && m.reportFailed ? 1 : exitCode);
}

}  // namespace pc
