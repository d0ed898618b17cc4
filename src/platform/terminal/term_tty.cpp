#include "platform/terminal/term_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {
namespace {

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int WATCHED_SIGNALS[] = {SIGWINCH, SIGCONT};

// Autowrap off while drawing, a visible blinking underline cursor.
constexpr char DRAWING_STATE[] = "\x1B[?7l\x1B[3 q\x1B[?25h";
// Everything the drawing state changed, back to the terminal's defaults;
// a synchronized update cut short is ended.
constexpr char NORMAL_STATE[] = "\x1B[?2026l\x1B[0m\x1B[?7h\x1B[0 q\x1B[?25h";

termios savedTermios{};
termios rawTermios{};
volatile std::sig_atomic_t ttyOpen = 0;
volatile std::sig_atomic_t ttyChanged = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t rowsInUse = 0;
int wakePipe[2] = {-1, -1};
int stderrSaved = -1;  // the real standard error while it is held
int stderrHeld = -1;   // what was written to it meanwhile
struct sigaction previousCrash[sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]];
struct sigaction previousWatched[sizeof WATCHED_SIGNALS / sizeof WATCHED_SIGNALS[0]];

void WriteRaw(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

// "ESC [ rows ; 1 H CR LF", formatted without the library (signal-safe).
void WriteCursorBelow(int rows) {
    if (rows < 0) return;
    char text[32] = "\x1B[";
    std::size_t at = 2;
    if (rows > 0) {
        char digits[8];
        int count = 0;
        for (int v = rows; v > 0 && count < 7; v /= 10) digits[count++] = static_cast<char>('0' + v % 10);
        while (count > 0) text[at++] = digits[--count];
        for (char c : {';', '1', 'H', '\r', '\n'}) text[at++] = c;
    } else {
        text[at++] = 'H';
    }
    WriteRaw(STDOUT_FILENO, text, at);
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

// Safe in a signal handler: only write, tcsetattr, dup2, read, close.
void Restore() {
    if (!ttyOpen) return;
    ttyOpen = 0;
    WriteRaw(STDOUT_FILENO, NORMAL_STATE, sizeof NORMAL_STATE - 1);
    WriteCursorBelow(rowsInUse);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    ReleaseStderr();
}

void OnCrash(int signal) {
    Restore();
    // SA_RESETHAND has put the default action back: die of the signal.
    raise(signal);
}

void OnWatched(int signal) {
    const int saved = errno;
    if (signal == SIGCONT) continued = 1;
    ttyChanged = 1;
    if (wakePipe[1] >= 0) {
        const char byte = 'w';
        [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
    }
    errno = saved;
}

void InstallHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnCrash;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        sigaction(CRASH_SIGNALS[i], &action, &previousCrash[i]);
    action.sa_handler = OnWatched;
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(WATCHED_SIGNALS); ++i)
        sigaction(WATCHED_SIGNALS[i], &action, &previousWatched[i]);
}

void RemoveHandlers() {
    for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        sigaction(CRASH_SIGNALS[i], &previousCrash[i], nullptr);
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

void MakeRaw(termios& t) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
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
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    InstallHandlers();
    if (tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios) != 0) {
        error = std::string("cannot set up the terminal: ") + std::strerror(errno);
        RemoveHandlers();
        return false;
    }
    ttyOpen = 1;
    HoldStderr();
    WriteRaw(STDOUT_FILENO, DRAWING_STATE, sizeof DRAWING_STATE - 1);
    return true;
}

void CloseTty(int rows) {
    rowsInUse = rows;
    Restore();
    RemoveHandlers();
    for (int& fd : wakePipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

void NoteRowsInUse(int rows) {
    rowsInUse = rows;
}

bool TtySize(int& columns, int& rows) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

void TtyWrite(const std::string& bytes) {
    WriteRaw(STDOUT_FILENO, bytes.data(), bytes.size());
}

bool TtyWait(int64_t timeoutNs) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    if (timeoutNs < 0) timeoutNs = 0;
    const timespec timeout = {static_cast<time_t>(timeoutNs / 1000000000),
                              static_cast<long>(timeoutNs % 1000000000)};
    const int ready = ppoll(fds, wakePipe[0] >= 0 ? 2 : 1, &timeout, nullptr);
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
    char buffer[4096];
    for (;;) {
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
    if (continued) {
        continued = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &rawTermios);
        WriteRaw(STDOUT_FILENO, DRAWING_STATE, sizeof DRAWING_STATE - 1);
    }
    return true;
}

}  // namespace platform
