// The terminal device itself: raw input, the size, the signals that
// concern it, and putting everything back on every way out, a crash
// included (from a signal handler, with async-signal-safe calls only).
#pragma once

#include <string>

namespace platform {

// Puts stdin in raw mode, stdout in the drawing state (autowrap off, a
// blinking underline cursor), holds back standard error until the end so
// that no message garbles the picture, and installs the handlers for
// SIGWINCH, SIGCONT and the crash signals. False with a message on failure.
bool OpenTty(std::string& error);

// Gives the terminal back as it was, the cursor on the line below rowsInUse
// (the picture stays; negative: the cursor stays where it is), then writes
// out what standard error held.
void CloseTty(int rowsInUse);

// What a crash handler restores: the line below these rows.
void NoteRowsInUse(int rows);

// The terminal's size in cells; false when it cannot be told.
bool TtySize(int& columns, int& rows);

// Writes all of bytes to stdout (retrying short writes).
void TtyWrite(const std::string& bytes);

// Waits until input arrives, a SIGWINCH or SIGCONT arrives or timeoutNs
// passes. Returns false when the input has hung up.
bool TtyWait(int64_t timeoutNs);

// Reads what input is there, without waiting.
std::string TtyRead();

// A SIGWINCH or SIGCONT arrived since the last call (raw mode is put back
// after a SIGCONT).
bool TtyChanged();

}  // namespace platform
