// The host operations of host.h on the one machine.
#include "pc/host.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "pc/data_files.h"
#include "pc/host_keys.h"
#include "pc/machine.h"
#include "pc/message_text.h"
#include "pc/sound_device.h"

namespace pc {
namespace {

Machine machine;

// Zero waits in a row (a fade at speed 0) let the presenter look at its
// events only this often: nothing can be shown in a wait with no time.
constexpr int64_t ZERO_WAIT_PUMP_NS = 16'000'000;

void OnDacWritten(int entry) {
    ++machine.videoVersion;
    TraceDac(machine.trace, machine.clock, entry, &machine.device.dac[entry * 3]);
}

void OnCellWidthChanged(int width) {
    ++machine.videoVersion;
    TraceLine(machine.trace, ClockMs(machine.clock), "cells " + std::to_string(width));
}

// Lets the presenter run until the deadline (or a key, when asked).
void Pump(int64_t deadlineNs, bool untilKey) {
    if (machine.presenter && machine.presenter->pump) machine.presenter->pump(machine, deadlineNs, untilKey);
    machine.lastPumpNs = SteadyNowNs();
}

// A break item at the head of the queue becomes a break request.
void TakeBreaksFromQueue() {
    while (!machine.keys.empty() && machine.keys.front().isBreak) {
        machine.keys.pop_front();
        RequestBreak();
    }
}

}  // namespace

Machine& TheMachine() {
    return machine;
}

uint8_t* VideoMemory() {
    return machine.device.cells.data();
}

// A loop that copies the same cells again and again (the gallery viewer)
// changes nothing a presenter must show.
void VideoMemoryChanged() {
    if (machine.device.cells == machine.shownCells) return;
    machine.shownCells = machine.device.cells;
    ++machine.videoVersion;
}

void WritePort(uint16_t port, uint8_t value) {
    pc::WritePort(machine.device, port, value, machine.events);
}

uint8_t ReadPort(uint16_t port) {
    return pc::ReadPort(machine.device, port);
}

void SetTextMode() {
    TraceLine(machine.trace, ClockMs(machine.clock), "reset");
    const int width = machine.device.cellWidth;
    pc::SetTextMode(machine.device);
    if (machine.device.cellWidth != width) OnCellWidthChanged(machine.device.cellWidth);
    machine.shownCells = machine.device.cells;
    ++machine.videoVersion;
}

void LoadUserFont(const uint8_t* table, int bytesPerGlyph, int block, int count, int first) {
    TraceLine(machine.trace, ClockMs(machine.clock),
              "glyphs " + std::to_string(first) + " " + std::to_string(count));
    if (block == 0) pc::LoadUserFont(machine.device, table, bytesPerGlyph, count, first);
    ++machine.videoVersion;
}

void SetCursorPosition(int column, int row) {
    if (column == machine.device.cursorColumn && row == machine.device.cursorRow) return;
    machine.device.cursorColumn = column;
    machine.device.cursorRow = row;
    ++machine.videoVersion;
}

void GetCursorPosition(int& column, int& row) {
    column = machine.device.cursorColumn;
    row = machine.device.cursorRow;
}

KeyPress ReadKey() {
    machine.emptyPolls = 0;
    for (;;) {
        EndIfSignalled();
        TakeBreaksFromQueue();
        if (machine.breakRequested) return {3, 0x2E};
        if (!machine.keys.empty()) {
            const KeyEvent key = machine.keys.front();
            machine.keys.pop_front();
            ResyncClock(machine.clock);
            SoundClockAdvanced();
            return {key.charCode, key.scanCode};
        }
        if (!machine.moreKeysMayCome) EndRun(true, 0);
        Pump(SteadyNowNs() + 1000000000LL, true);
    }
}

bool KeyWaiting() {
    EndIfSignalled();
    TakeBreaksFromQueue();
    if (machine.breakRequested || !machine.keys.empty()) {
        machine.emptyPolls = 0;
        return true;
    }
    if (!machine.moreKeysMayCome) {
        if (++machine.emptyPolls >= 2) EndRun(true, 0);
        return false;
    }
    // A poll straight after an empty one rests, so a polling loop does not spin.
    const int64_t now = SteadyNowNs();
    const int64_t rest = machine.presenter ? machine.presenter->idleRestNs : 0;
    const bool again = now - machine.lastEmptyPollNs < rest;
    Pump(again ? now + rest : now, true);
    machine.lastEmptyPollNs = SteadyNowNs();
    TakeBreaksFromQueue();
    return machine.breakRequested || !machine.keys.empty();
}

void FlushKeys() {
    machine.keys.clear();
}

bool BreakRequested() {
    return machine.breakRequested;
}

void NoteKeyCode(uint8_t code) {
    TraceLine(machine.trace, ClockMs(machine.clock), "key " + std::to_string(code));
}

void NoteTextAttribute(uint8_t attribute) {
    machine.textAttribute = attribute;
}

void WaitMilliseconds(uint16_t ms) {
    EndIfSignalled();
    TraceLine(machine.trace, ClockMs(machine.clock), "wait " + std::to_string(ms));
    if (machine.clock.isVirtual) {
        machine.clock.virtualNs += static_cast<int64_t>(ms) * 1000000;
        SoundClockAdvanced();
        Pump(SteadyNowNs(), false);
        return;
    }
    // A wait of 0 returns at once and paces nothing: the time spent around
    // it is not made up by shortening the waits that follow.
    if (ms == 0) {
        ResyncClock(machine.clock);
        if (SteadyNowNs() - machine.lastPumpNs >= ZERO_WAIT_PUMP_NS) Pump(SteadyNowNs(), false);
        SoundClockAdvanced();
        return;
    }
    const int64_t deadline = NextDeadlineNs(machine.clock, ms);
    Pump(deadline, false);
    while (SteadyNowNs() < deadline) {
        const int64_t left = deadline - SteadyNowNs();
        struct timespec pause = {static_cast<time_t>(left / 1000000000),
                                 static_cast<long>(left % 1000000000)};
        nanosleep(&pause, nullptr);
    }
    SoundClockAdvanced();
}

void Beep() {
    TraceLine(machine.trace, ClockMs(machine.clock), "beep");
    SpeakerBeep();
}

std::FILE* OpenDataFile(const std::string& name, int& dosError) {
    if (machine.presenter && machine.presenter->awaitFile) machine.presenter->awaitFile(machine, name);
    std::string note;
    std::FILE* file = FindAndOpenDataFile(name, dosError, note);
    machine.lastFileNote = file ? std::string() : note;
    return file;
}

std::FILE* OpenGalleryStore(int& dosError, std::string& name) {
    if (GalleryStoreIsSeparate()) {
        name = GalleryStoreName();
        return OpenDataFile(name, dosError);
    }
    name = ProgramFilePath();
    std::string note;
    std::FILE* file = OpenRegularFile(name, dosError, note);
    machine.lastFileNote = note;
    return file;
}

void CheckForSignals() {
    EndIfSignalled();
}

std::string LastFileNote() {
    return machine.lastFileNote;
}

std::string ProgramFilePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

int ParameterCount() {
    return static_cast<int>(machine.options.magazineParameters.size()) - 1;
}

std::string Parameter(int index) {
    const auto& p = machine.options.magazineParameters;
    return index >= 0 && static_cast<std::size_t>(index) < p.size() ? p[index] : std::string();
}

std::string EnvironmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

void Terminate(int exitCode) {
    EndRun(false, exitCode);
}

void ReportProblem(const std::string& line) {
    // While a presenter holds the terminal, a line would be drawn over the
    // picture or lost with the alternate screen: it waits for the end.
    if (machine.presenter && machine.presenter->drawsOnTheTerminal && !machine.presenterClosed)
        machine.laterProblems.push_back(line);
    else
        PrintMessage(line);
}

// Everything as at power-on: a test may start the machine again and again.
void InitMachine(const HostOptions& options) {
    AbandonOutput(machine.trace.out);
    machine = Machine{};
    machine.options = options;
    machine.events = {OnDacWritten, OnCellWidthChanged};
    pc::SetTextMode(machine.device);
    machine.shownCells = machine.device.cells;
    machine.keys.assign(options.keys.begin(), options.keys.end());
    StartClock(machine.clock, options.clock != ClockKind::REAL);
    InitSoundDevice(machine);
}

void ReportFailure(const std::string& line) {
    machine.reportFailed = true;
    ReportProblem(line);
}

void AddReleaseHook(std::function<void()> hook) {
    machine.releaseHooks.push_back(std::move(hook));
}

void TypeKey(const KeyEvent& key) {
    machine.keys.push_back(key);
}

}  // namespace pc
