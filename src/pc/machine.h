// The host's whole state: the emulated adapter, key queue, clock, options
// and run reports. One machine per process, as there is one PC.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/device.h"
#include "pc/host_options.h"
#include "pc/keys.h"
#include "pc/presenter.h"
#include "pc/trace.h"

namespace pc {

struct Machine {
    HostOptions options;
    TextDevice device;
    DeviceEvents events;
    std::deque<KeyEvent> keys;
    bool breakRequested = false;
    bool moreKeysMayCome = false;  // a presenter feeds the queue
    int emptyPolls = 0;            // KeyWaiting results in a row that found nothing
    int64_t lastEmptyPollNs = 0;   // when the last empty poll's rest ended
    int64_t lastPumpNs = 0;        // when the presenter last looked at its events
    Clock clock;
    Trace trace;
    const Presenter* presenter = nullptr;
    uint8_t textAttribute = 0x07;                     // the console's, as it last told us
    uint64_t videoVersion = 0;                        // bumped on every change presenters may show
    std::array<uint8_t, SCREEN_BYTES> shownCells{};   // the cells as of the last bump
    std::vector<std::function<void()>> releaseHooks;  // sound device and the like, last first
    // The end-of-run reports (--dump, --screenshot), written before release.
    void (*writeReports)(const Machine& machine, bool keysUsedUp, int exitCode) = nullptr;
    bool reportFailed = false;  // a report could not be written: a 0 ending becomes 1
    bool ending = false;
    std::string lastFileNote;  // why the last data file did not open
    bool presenterClosed = false;
    std::vector<std::string> laterProblems;  // stderr lines held while a presenter runs
};

Machine& TheMachine();

// Sets the machine up as at power-on in text mode 3, with these options
// (headless presenter when none is given). Used by the program and tests.
void InitMachine(const HostOptions& options);

// A report (--dump, --trace, ...) could not be written: says so in one line
// on stderr, and the run will not end with status 0.
void ReportFailure(const std::string& line);

// Adds a resource the host must give back on every way out.
void AddReleaseHook(std::function<void()> hook);

// Queues keys as if typed; a break item becomes a break request when it
// reaches the head of the queue.
void TypeKey(const KeyEvent& key);

// Ends the run: "exit" with a code, or "keys" when the headless key list
// is used up. Writes the reports, releases everything, ends the process.
[[noreturn]] void EndRun(bool keysUsedUp, int exitCode);

// From now on SIGINT, SIGTERM and SIGHUP end the run at the next wait or
// key read (or at once in a presenter's own wait).
void CatchEndSignals();

// The signal (SIGINT, SIGTERM, SIGHUP) that asked the process to end, or 0.
int PendingSignal();

// Ends the run with 128 + the signal when one has arrived.
void EndIfSignalled();

}  // namespace pc
