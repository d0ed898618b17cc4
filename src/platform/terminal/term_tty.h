// The terminal device itself: raw input, the size, the title, the signals
// that concern it (a stop and a continue included), and putting everything
// back on every way out, a crash included (from a signal handler, with
// async-signal-safe calls only).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Puts stdin in raw mode (Ctrl+C and Ctrl+\ come as keys, the suspend key
// still stops), stdout in the drawing state (the alternate screen, autowrap
// off, a blinking underline cursor, wheel reports), pushes the title, holds
// back standard error until the end so that no message garbles the picture,
// and installs the handlers for SIGWINCH, SIGTSTP, SIGCONT and the signals
// that end the process by default (a crash, SIGPIPE, SIGQUIT...), those
// ignored at the start left ignored. False with a message on failure.
bool OpenTty(std::string& error);

// Gives the terminal back as it was (the normal screen, the title, the size
// it had) and prints the last screen noted there, then writes out what
// standard error held.
void CloseTty();

// The text printed on the normal screen on the way out (a crash included).
void NoteLastScreen(const std::string& text);

// The terminal's size in cells; false when it cannot be told.
bool TtySize(int& columns, int& rows);

// Asks an xterm-like terminal to become this many rows high (other
// terminals ignore it); the size it had is put back on the way out.
void TtyAskForRows(int columns, int rows);

// Sets the window title (the terminal's own is put back on the way out
// where the terminal keeps a stack of titles).
void TtySetTitle(const std::string& title);

// Writes all of bytes to stdout (retrying short writes). A stop that
// arrives meanwhile waits until the bytes are out.
void TtyWrite(const std::string& bytes);

// Waits until input arrives, a SIGWINCH or SIGCONT arrives or timeoutNs
// passes. Returns false when the input has hung up.
bool TtyWait(int64_t timeoutNs);

// Reads what input is there, without waiting (whatever mode the terminal
// is in).
std::string TtyRead();

// A SIGWINCH or a continue arrived since the last call: the size may
// differ and the picture must be drawn anew.
bool TtyChanged();

// Stopped and continued in the background: the terminal belongs to
// someone else until the program is in the foreground again.
bool TtyAway();

}  // namespace platform
