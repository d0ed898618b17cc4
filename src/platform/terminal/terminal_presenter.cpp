// The terminal presenter: the 80 x 25 cells drawn with the DAC's colours,
// centred, on the alternate screen, only what changed, at most 60 frames a
// second; keys and wheel notches decoded from the terminal's input; the
// host's help and notices drawn over the picture.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "pc/blink.h"
#include "pc/host_policy.h"
#include "pc/machine.h"
#include "pc/screen_print.h"
#include "pc/sound_device.h"
#include "platform/terminal/term_frame.h"
#include "platform/terminal/term_input.h"
#include "platform/terminal/term_overlay.h"
#include "platform/terminal/term_query.h"
#include "platform/terminal/term_tty.h"
#include "platform/terminal/terminal_platform.h"

namespace platform {
using namespace pc;
namespace {

constexpr int64_t FRAME_NS = 1'000'000'000LL / 60;
// A polling loop with nothing to do rests this long at most; a key ends the
// rest at once, and what changes meanwhile (a blink, a notice) is shown.
constexpr int64_t IDLE_REST_NS = 500'000'000;
constexpr int64_t HINT_NS = 2'000'000'000;
// Rows 1 to 24 of a terminal one row short of the screen; row 25 shows
// (rows 2 to 25) only while it holds something, and every screen of the
// magazine leaves it blank.
constexpr int SHORT_ROWS = SCREEN_ROWS - 1;
constexpr char SHORT_HINT[] = "24 of 25 rows: make the terminal 25 rows high to see them all - F1 help";

struct TerminalState {
    TermColours colours;
    InputDecoder decoder;
    std::vector<TermEvent> typed;  // keys that came with the terminal's answers
    TermAnswers answers;
    bool answersLate = false;  // the wait ended before the sentinel: still listening
    TermScreen shown;
    TermCells want{};
    std::array<uint8_t, FONT_BYTES> font{};
    GlyphTable glyphs{};
    bool glyphsKnown = false;
    uint64_t shownVersion = 0;
    bool blinkShown = true;
    bool hasBlink = false;  // some cell blinks: its phase turns need frames
    bool dirty = true;      // draw even if the adapter did not change
    bool inputSinceFrame = false;
    bool tooSmall = false;
    int columns = SCREEN_COLUMNS, rows = SCREEN_ROWS;
    bool askedRows = false;
    bool hinted = false;
    int64_t hintUntilNs = 0;
    HostOverlay overlay;
    std::string title;
    int64_t originNs = 0;
    int64_t lastFrameNs = 0;
};

TerminalState state;

bool Available() {
    const char* term = std::getenv("TERM");
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && term && *term && std::strcmp(term, "dumb") != 0;
}

void ShowSizeNotice(int columns, int rows) {
    std::string notice =
        "glimmox needs 80 x 25, this terminal is " + std::to_string(columns) + " x " + std::to_string(rows);
    if (static_cast<int>(notice.size()) > columns)
        notice.resize(static_cast<std::size_t>(std::max(columns, 1)));
    TtyWrite("\x1B[0m\x1B[H\x1B[2J" + notice + "\x1B[H");
}

void CheckSize(TerminalState& s) {
    if (!TtySize(s.columns, s.rows)) return;
    s.tooSmall = s.columns < SCREEN_COLUMNS || s.rows < SHORT_ROWS;
    s.shown.valid = false;
    s.shown.cursorColumn = s.shown.cursorRow = 0;
    s.dirty = true;
    if (s.tooSmall) {
        ShowSizeNotice(s.columns, s.rows);
    } else if (s.rows == SHORT_ROWS && !s.askedRows) {
        TtyAskForRows(s.columns, SCREEN_ROWS);  // where the terminal allows it
        s.askedRows = true;
    }
}

void UpdateTitle(TerminalState& s) {
    std::string title = "glimmox";
    if (SoundMuted()) title += " - music off";
    title += " - F1 help";
    if (title == s.title) return;
    TtySetTitle(title);
    s.title = title;
}

void UpdateGlyphs(TerminalState& s, const TextDevice& device) {
    if (s.glyphsKnown && s.font == device.font) return;
    s.font = device.font;
    s.glyphs = BuildGlyphTable(s.font.data());
    s.glyphsKnown = true;
}

bool HasBlinkingCells(const TerminalState& s, const TextDevice& device) {
    for (int i = 0; i < SCREEN_COLUMNS * SCREEN_ROWS; ++i)
        if ((device.cells[i * 2 + 1] & 0x80) && !IsBlank(s.glyphs[device.cells[i * 2]])) return true;
    return false;
}

// The picture's place in the terminal and what the presenter lays over it.
TermLayout Compose(TerminalState& s, const TextDevice& device, int64_t now) {
    const uint32_t margin = TerminalColour(DacColour(device.dac.data(), 0), s.colours);
    const bool lastRow = LastRowInUse(s.want, margin, device.cursorRow);
    TermLayout layout = CentredLayout(s.columns, s.rows, lastRow ? 1 : 0);
    layout.margin = margin;
    if (layout.shownRows < SCREEN_ROWS && !s.hinted) {
        s.hinted = true;
        s.hintUntilNs = now + HINT_NS;
    }
    if (layout.shownRows < SCREEN_ROWS && now < s.hintUntilNs)
        DrawNotice(s.want, SHORT_HINT, layout, s.colours);
    ExpireNotice(s.overlay, now);
    if (!s.overlay.notice.empty()) DrawNotice(s.want, s.overlay.notice, layout, s.colours);
    if (s.overlay.helpShown) DrawHelpBox(s.want, HostHelpLines(HostPlatform::TERMINAL), layout, s.colours);
    return layout;
}

void Draw(Machine& m, TerminalState& s, int64_t now) {
    const TextDevice& device = m.device;
    UpdateGlyphs(s, device);
    const bool blinkOn = BlinkShown(now - s.originNs, CHARACTER_BLINK_NS);
    BuildTermCells(device, s.glyphs, s.colours, blinkOn, s.want);
    const TermLayout layout = Compose(s, device, now);
    const std::string frame =
        ComposeFrame(s.shown, s.want, layout, device.cursorColumn, device.cursorRow, s.colours.depth);
    if (!frame.empty()) {
        TtyWrite(frame);
        TraceLine(m.trace, ClockMs(m.clock), "frame " + std::to_string(frame.size()));
    }
    if (m.videoVersion != s.shownVersion) {
        NoteLastScreen(PrintableScreen(device, true, s.colours));
        s.hasBlink = HasBlinkingCells(s, device);
    }
    s.shownVersion = m.videoVersion;
    s.blinkShown = blinkOn;
    s.dirty = s.inputSinceFrame = false;
    s.lastFrameNs = now;
}

// The earliest of the overlays' ends not yet drawn (0: none).
int64_t OverlayEnd(const TerminalState& s) {
    int64_t end = 0;
    for (const int64_t t : {s.hintUntilNs, NoticeEndNs(s.overlay)})
        if (t > s.lastFrameNs && (!end || t < end)) end = t;
    return end;
}

// When the next frame should be drawn (0: nothing to draw).
int64_t DrawTime(const Machine& m, const TerminalState& s, int64_t now) {
    if (s.tooSmall || TtyAway()) return 0;
    const bool blinkDue = s.hasBlink && BlinkShown(now - s.originNs, CHARACTER_BLINK_NS) != s.blinkShown;
    // A key's effect shows at once; animations at most at the frame rate.
    if (s.dirty || blinkDue || m.videoVersion != s.shownVersion)
        return s.inputSinceFrame ? now : std::max(now, s.lastFrameNs + FRAME_NS);
    int64_t at = OverlayEnd(s);
    if (s.hasBlink) {
        const int64_t turn = s.originNs + NextBlinkTurn(now - s.originNs, CHARACTER_BLINK_NS);
        at = at ? std::min(at, turn) : turn;
    }
    return at;
}

HostActions Actions(TerminalState& s) {
    HostActions actions;
    actions.deliver = DeliverKey;
    actions.changed = [&s] {
        s.dirty = true;
        UpdateTitle(s);
    };
    return actions;
}

bool SignalPending() {
    return PendingSignal() != 0;
}

// The colours from what the terminal said so far, noted in the trace.
TermColours ChosenColours(Machine& m, const TerminalState& s, bool asked) {
    const TermColours colours =
        ChooseTermColours(s.answers, m.options.colors, std::getenv("COLORTERM"), std::getenv("TERM"));
    TraceLine(m.trace, ClockMs(m.clock),
              (asked ? DescribeAnswers(s.answers) + "; " : std::string()) + "colours " +
                  ColourDepthName(colours.depth));
    return colours;
}

// The terminal is asked unless --colors leaves nothing to learn (16 colours
// still take its palette).
void AskForColours(Machine& m, TerminalState& s) {
    const bool ask = m.options.colors != "24bit" && m.options.colors != "256";
    if (ask) s.answers = AskTerminal(s.decoder, s.typed, SignalPending);
    // A terminal slow to answer (one still starting up) is heard out later.
    s.answersLate = ask && !s.answers.attributes;
    s.colours = ChosenColours(m, s, ask);
}

// A reply after the wait, while the sentinel has not come; when it comes,
// the colours are chosen again and the picture drawn anew in them.
void TakeLateReply(TerminalState& s, const std::string& reply) {
    if (!s.answersLate) return;
    TakeReply(s.answers, reply);
    if (!s.answers.attributes) return;
    s.answersLate = false;
    s.colours = ChosenColours(TheMachine(), s, true);
    s.shown.valid = false;
    s.dirty = true;
}

// Keys and wheel notches: those typed while the terminal answered, then
// what came since; a late reply is taken apart.
std::vector<TermEvent> NewEvents(TerminalState& s, int64_t now) {
    std::vector<TermEvent> events = std::move(s.typed);
    s.typed.clear();
    for (TermEvent& event : DecodeInput(s.decoder, TtyRead(), now)) {
        if (event.kind == TermEvent::Kind::REPLY)
            TakeLateReply(s, event.reply);
        else
            events.push_back(std::move(event));
    }
    return events;
}

void TakeInput(TerminalState& s, int64_t now) {
    const HostActions actions = Actions(s);
    for (const TermEvent& event : NewEvents(s, now)) {
        s.inputSinceFrame = true;
        if (event.kind == TermEvent::Kind::KEY)
            TakeKeyPress(s.overlay, HostPlatform::TERMINAL, event.key, actions, now);
        else
            TakeWheelNotch(s.overlay, event.kind == TermEvent::Kind::WHEEL_UP, actions);
    }
}

// A Wayland session without Xwayland: the automatic choice came here
// because the window had no X display; say so after the run.
void NoteNoXwayland(Machine& m) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!m.options.display.empty() || !wayland || !*wayland) return;
    const char* x = std::getenv("DISPLAY");
    m.laterProblems.push_back(
        std::string("shown in the terminal: the window needs X or Xwayland, and ") +
        (x && *x ? "the X display " + std::string(x) + " does not answer"
                 : std::string("this Wayland session has no X display (DISPLAY is not set)")));
}

bool Open(Machine& m, std::string& error) {
    TerminalState& s = state;
    s = TerminalState{};
    if (!OpenTty(error)) return false;
    AskForColours(m, s);
    NoteNoXwayland(m);
    s.originNs = SteadyNowNs();
    s.shownVersion = m.videoVersion;
    UpdateTitle(s);
    NoteLastScreen(PrintableScreen(m.device, true, s.colours));
    CheckSize(s);
    return true;
}

void Pump(Machine& m, int64_t deadlineNs, bool untilKey) {
    TerminalState& s = state;
    // Input is read after a wait (which ends as soon as input comes), or at
    // once when there is no time to wait: one system call per empty poll.
    bool waited = false;
    for (;;) {
        int64_t now = SteadyNowNs();
        if (TtyChanged()) CheckSize(s);
        const bool read = waited || now >= deadlineNs;
        if (read) TakeInput(s, now);
        if (PendingSignal()) return;
        if (untilKey && (m.breakRequested || !m.keys.empty())) return;
        if (const int64_t at = DrawTime(m, s, now); at && at <= now) Draw(m, s, now);
        now = SteadyNowNs();
        if (now >= deadlineNs && read) return;
        int64_t wake = deadlineNs;
        if (const int64_t at = DrawTime(m, s, now)) wake = std::min(wake, at);
        if (const int64_t at = InputDeadlineNs(s.decoder)) wake = std::min(wake, at);
        if (!TtyWait(wake - now)) EndRun(false, 128 + SIGHUP);
        waited = true;
    }
}

void Close(Machine& m) {
    NoteLastScreen(PrintableScreen(m.device, true, state.colours));
    CloseTty();
}

}  // namespace

const Presenter TERMINAL_PRESENTER = {.available = Available,
                                      .open = Open,
                                      .pump = Pump,
                                      .idleRestNs = IDLE_REST_NS,
                                      .drawsOnTheTerminal = true,
                                      .close = Close};

}  // namespace platform
