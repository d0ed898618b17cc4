#include "platform/terminal/term_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {
namespace {

// Signals whose default action ends the process and that the machine does
// not take as an orderly end: a crash, a broken pipe (a report or the trace
// read by a program that quit), a limit. The terminal is put back, then the
// process dies of the signal as it would have.
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGTRAP, SIGSYS,  SIGPIPE,
                                 SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGPROF, SIGVTALRM};
constexpr int WATCHED_SIGNALS[] = {SIGWINCH, SIGCONT, SIGTSTP};

// The alternate screen, autowrap off, a visible blinking underline cursor,
// mouse reports in the SGR form (only the wheel is used).
constexpr char DRAWING_STATE[] = "\x1B[?1049h\x1B[?7l\x1B[3 q\x1B[?25h\x1B[?1000h\x1B[?1006h";
// Everything the drawing state changed, back to the terminal's defaults; a
// synchronized update cut short is ended.
constexpr char NORMAL_STATE[] =
    "\x1B[?2026l\x1B[0m\x1B[?1006l\x1B[?1000l\x1B[?7h\x1B[0 q\x1B[?25h\x1B[?1049l";
constexpr char PUSH_TITLE[] = "\x1B[22;0t";
constexpr char POP_TITLE[] = "\x1B[23;0t";

// The last screen, kept formatted so that a crash handler can print it:
// two buffers, the newer one named by lastScreenAt.
constexpr std::size_t LAST_SCREEN_BYTES = 128 * 1024;
char lastScreen[2][LAST_SCREEN_BYTES];
std::size_t lastScreenLength[2] = {0, 0};
volatile std::sig_atomic_t lastScreenAt = 0;

char title[256] = "";  // the title escape sequence, written again after a stop
std::size_t titleLength = 0;

termios savedTermios{};
termios rawTermios{};
volatile std::sig_atomic_t ttyOpen = 0;
volatile std::sig_atomic_t away = 0;     // stopped and left the terminal; not yet back
volatile std::sig_atomic_t writing = 0;  // the drawing thread is in the middle of a write
volatile std::sig_atomic_t stopPending = 0;
volatile std::sig_atomic_t continuePending = 0;
volatile std::sig_atomic_t ttyChanged = 0;
volatile std::sig_atomic_t askedSize = 0;
int savedColumns = 0, savedRows = 0;
bool noInputSinceWait = false;
int wakePipe[2] = {-1, -1};
int stderrSaved = -1;  // the real standard error while it is held
int stderrHeld = -1;   // what was written to it meanwhile
struct sigaction previousFatal[std::size(FATAL_SIGNALS)];
struct sigaction previousWatched[std::size(WATCHED_SIGNALS)];

void WriteRaw(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

template <std::size_t N>
void WriteText(const char (&text)[N]) {
    WriteRaw(STDOUT_FILENO, text, N - 1);
}

// Appends a number's digits without the library (signal-safe).
void AppendNumber(char* text, std::size_t& at, int value) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 11);
    while (count > 0) text[at++] = digits[--count];
}

// The xterm window operation "resize to rows x columns" (signal-safe).
void WriteResize(int columns, int rows) {
    char text[40] = "\x1B[8;";
    std::size_t at = 4;
    AppendNumber(text, at, rows);
    text[at++] = ';';
    AppendNumber(text, at, columns);
    text[at++] = 't';
    WriteRaw(STDOUT_FILENO, text, at);
}

void Wake() {
    if (wakePipe[1] < 0) return;
    const char byte = 'w';
    [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
}

bool InForeground() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void ReleaseStderr() {
    if (stderrSaved < 0) return;
    dup2(stderrSaved, STDERR_FILENO);
    close(stderrSaved);
    stderrSaved = -1;
    if (stderrHeld < 0) return;
    char buffer[4096];
    lseek(stderrHeld, 0, SEEK_SET);
    for (ssize_t n; (n = read(stderrHeld, buffer, sizeof buffer)) > 0;)
        WriteRaw(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    close(stderrHeld);
    stderrHeld = -1;
}

// Into the drawing state (signal-safe); a fresh title push after a leave.
void Enter(bool pushTitle) {
    tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios);
    WriteText(DRAWING_STATE);
    if (pushTitle) WriteText(PUSH_TITLE);
    WriteRaw(STDOUT_FILENO, title, titleLength);
}

// Out of it, as the terminal was (signal-safe).
void Leave() {
    WriteText(NORMAL_STATE);
    WriteText(POP_TITLE);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
}

// The way out, also from a crash handler (signal-safe).
void Restore() {
    if (!ttyOpen) return;
    ttyOpen = 0;
    if (away) {  // stopped and sent to the background: the terminal is someone else's
        ReleaseStderr();
        return;
    }
    Leave();
    winsize size{};
    if (askedSize && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        (size.ws_col != savedColumns || size.ws_row != savedRows))
        WriteResize(savedColumns, savedRows);
    const int at = lastScreenAt;
    WriteRaw(STDOUT_FILENO, lastScreen[at], lastScreenLength[at]);
    ReleaseStderr();
}

void OnFatal(int signal) {
    Restore();
    // SA_RESETHAND has put the default action back: die of the signal.
    raise(signal);
}

// Back from a stop or a continue, in the foreground (signal-safe).
void ComeBack() {
    if (!ttyOpen || !InForeground()) return;
    if (away) {
        away = 0;
        Enter(true);
    } else {
        Enter(false);  // stopped by SIGSTOP: the shell may have changed the modes
    }
    ttyChanged = 1;
    Wake();
}

// A stop: the terminal is given back, the process stops with the default
// action, and on continue it takes the terminal again (signal-safe).
void StopNow() {
    if (ttyOpen && !away) {
        Leave();
        away = 1;
    }
    struct sigaction standard {
    }, mine{};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGTSTP, &standard, &mine);
    sigset_t stop, before;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, &before);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGTSTP, &mine, nullptr);
    ComeBack();
}

void OnWatched(int signal) {
    const int saved = errno;
    if (signal == SIGTSTP) {
        if (writing)
            stopPending = 1;  // after the frame being written
        else
            StopNow();
    } else if (signal == SIGCONT) {
        if (writing)
            continuePending = 1;
        else
            ComeBack();
    }
    ttyChanged = 1;
    Wake();
    errno = saved;
}

// A signal ignored when the program started (nohup, a shell's background
// job, a parent that ignores SIGPIPE) stays ignored.
void Handle(int signal, const struct sigaction& action, struct sigaction& previous) {
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
}

void InstallHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnFatal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
        Handle(FATAL_SIGNALS[i], action, previousFatal[i]);
    action.sa_handler = OnWatched;
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(WATCHED_SIGNALS); ++i)
        Handle(WATCHED_SIGNALS[i], action, previousWatched[i]);
}

void RemoveHandlers() {
    for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i)
        sigaction(FATAL_SIGNALS[i], &previousFatal[i], nullptr);
    for (std::size_t i = 0; i < std::size(WATCHED_SIGNALS); ++i)
        sigaction(WATCHED_SIGNALS[i], &previousWatched[i], nullptr);
}

// Messages written to standard error during the run would land in the
// middle of the picture; they are kept and shown after it.
void HoldStderr() {
    if (!isatty(STDERR_FILENO)) return;
    stderrHeld = memfd_create("glimmox-stderr", MFD_CLOEXEC);
    if (stderrHeld < 0) return;
    stderrSaved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (stderrSaved < 0 || dup2(stderrHeld, STDERR_FILENO) < 0) {
        if (stderrSaved >= 0) close(stderrSaved);
        close(stderrHeld);
        stderrSaved = stderrHeld = -1;
    }
}

// Raw input; the suspend key still stops the program, Ctrl+C and Ctrl+\ are
// keys of the magazine's.
void MakeRaw(termios& t) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_cc[VINTR] = _POSIX_VDISABLE;
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

bool InputReady(int timeoutMs) {
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    return poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN);
}

}  // namespace

bool OpenTty(std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "the terminal display needs standard input and output to be a terminal";
        return false;
    }
    if (tcgetattr(STDIN_FILENO, &savedTermios) != 0) {
        error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
        return false;
    }
    rawTermios = savedTermios;
    MakeRaw(rawTermios);
    lastScreenLength[0] = lastScreenLength[1] = 0;
    titleLength = 0;
    askedSize = 0;
    away = 0;
    stopPending = 0;
    continuePending = 0;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    InstallHandlers();
    if (tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios) != 0) {
        error = std::string("cannot set up the terminal: ") + std::strerror(errno);
        RemoveHandlers();
        return false;
    }
    ttyOpen = 1;
    HoldStderr();
    Enter(true);
    return true;
}

void CloseTty() {
    Restore();
    RemoveHandlers();
    for (int& fd : wakePipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

void NoteLastScreen(const std::string& text) {
    const int next = 1 - lastScreenAt;
    std::size_t length = std::min(text.size(), LAST_SCREEN_BYTES);
    if (length < text.size()) length = text.rfind('\n', length - 1) + 1;  // whole lines only
    std::memcpy(lastScreen[next], text.data(), length);
    lastScreenLength[next] = length;
    lastScreenAt = next;
}

bool TtySize(int& columns, int& rows) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

void TtyAskForRows(int columns, int rows) {
    if (!askedSize && !TtySize(savedColumns, savedRows)) return;
    askedSize = 1;
    writing = 1;
    WriteResize(columns, rows);
    writing = 0;
}

void TtySetTitle(const std::string& text) {
    std::string sequence = "\x1B]2;" + text.substr(0, sizeof title - 8) + "\x07";
    writing = 1;
    std::memcpy(title, sequence.data(), sequence.size());
    titleLength = sequence.size();
    writing = 0;
    TtyWrite(sequence);
}

void TtyWrite(const std::string& bytes) {
    if (away) return;
    writing = 1;
    WriteRaw(STDOUT_FILENO, bytes.data(), bytes.size());
    writing = 0;
    if (stopPending) {
        stopPending = 0;
        StopNow();
    }
    if (continuePending) {
        continuePending = 0;
        ComeBack();
    }
}

bool TtyWait(int64_t timeoutNs) {
    pollfd fds[2] = {{away ? -1 : STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    if (timeoutNs < 0) timeoutNs = 0;
    const timespec timeout = {static_cast<time_t>(timeoutNs / 1000000000),
                              static_cast<long>(timeoutNs % 1000000000)};
    const int ready = ppoll(fds, wakePipe[0] >= 0 ? 2 : 1, &timeout, nullptr);
    noInputSinceWait = ready == 0;
    if (ready <= 0) return true;
    if (fds[1].revents & POLLIN) {
        char drain[64];
        while (read(wakePipe[0], drain, sizeof drain) > 0) {
        }
    }
    return !(fds[0].revents & (POLLHUP | POLLERR | POLLNVAL));
}

std::string TtyRead() {
    std::string bytes;
    if (noInputSinceWait || away) {
        noInputSinceWait = false;
        return bytes;
    }
    char buffer[4096];
    // Only what is there: a terminal left in line mode (by a shell, after a
    // stop) must not block the read until Enter.
    while (InputReady(0)) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) < sizeof buffer) break;
    }
    return bytes;
}

bool TtyChanged() {
    if (!ttyChanged) return false;
    ttyChanged = 0;
    return true;
}

bool TtyAway() {
    return away;
}

}  // namespace platform
