// A presenter shows the emulated adapter somewhere (a window, a terminal)
// and feeds the key queue. The host calls it inside its waits and key reads.
// Each platform defines one; the program's entry lists them (app/platforms.h).
#pragma once

#include <cstdint>
#include <string>

namespace pc {

struct Machine;

struct Presenter {
    // Can it run here at all (a display server answers, stdin is a tty)?
    bool (*available)() = nullptr;
    // Sets up; false with a message when it cannot.
    bool (*open)(Machine& machine, std::string& error) = nullptr;
    // Shows the adapter when it changed, takes input into the key queue,
    // and returns at deadlineNs (steady clock), or earlier when untilKey and
    // a key or a break request has arrived.
    void (*pump)(Machine& machine, int64_t deadlineNs, bool untilKey) = nullptr;
    // The longest rest of a loop that polls an empty key queue (the poll
    // after an empty one waits in pump): pump ends it as soon as a key
    // comes and shows what changes meanwhile, so it may be long. 0: no rest.
    int64_t idleRestNs = 0;
    // It draws on the terminal stderr goes to: plain lines for stderr wait
    // until it has closed.
    bool drawsOnTheTerminal = false;
    // Optional. Returns once the data file of that name is in place or will
    // not come: where the files arrive after the start (a web page), a
    // lookup waits for its file here.
    void (*awaitFile)(Machine& machine, const std::string& name) = nullptr;
    // Gives back the window or terminal; prints the last screen where the
    // presenter's surface does not keep it.
    void (*close)(Machine& machine) = nullptr;
};

}  // namespace pc
