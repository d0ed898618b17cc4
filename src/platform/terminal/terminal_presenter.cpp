// The terminal presenter: the 80 x 25 cells drawn with the DAC's colours,
// only what changed, at most 60 frames a second; keys decoded from the
// terminal's input.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "pc/blink.h"
#include "pc/host_keys.h"
#include "pc/machine.h"
#include "pc/screen_print.h"
#include "pc/sound_device.h"
#include "platform/terminal/term_frame.h"
#include "platform/terminal/term_input.h"
#include "platform/terminal/term_tty.h"

namespace platform {
using namespace pc;
namespace {

constexpr int64_t FRAME_NS = 1'000'000'000LL / 60;
// A polling loop rests this long between polls; a key ends the rest at once.
constexpr int64_t IDLE_REST_NS = 10'000'000;

struct TerminalState {
    ColourDepth depth = ColourDepth::PALETTE_16;
    InputDecoder decoder;
    TermScreen shown;
    TermCells want{};
    std::array<uint8_t, FONT_BYTES> font{};
    GlyphTable glyphs{};
    bool glyphsKnown = false;
    uint64_t shownVersion = 0;
    bool blinkShown = true;
    bool hasBlink = false;  // some cell blinks: its phase turns need frames
    bool redraw = true;     // a resize or a continue: draw even if unchanged
    bool tooSmall = false;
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
    int columns = 0, rows = 0;
    if (!TtySize(columns, rows)) return;
    s.tooSmall = columns < SCREEN_COLUMNS || rows < SCREEN_ROWS;
    s.shown.valid = false;
    s.shown.cursorColumn = s.shown.cursorRow = 0;
    s.redraw = true;
    if (s.tooSmall) ShowSizeNotice(columns, rows);
}

void UpdateGlyphs(TerminalState& s, const TextDevice& device) {
    if (s.glyphsKnown && s.font == device.font) return;
    s.font = device.font;
    s.glyphs = BuildGlyphTable(s.font.data());
    s.glyphsKnown = true;
}

bool HasBlinkingCells(const TextDevice& device) {
    for (int i = 0; i < SCREEN_COLUMNS * SCREEN_ROWS; ++i)
        if ((device.cells[i * 2 + 1] & 0x80) && !IsBlank(state.glyphs[device.cells[i * 2]])) return true;
    return false;
}

void Draw(Machine& m, TerminalState& s, int64_t now) {
    const TextDevice& device = m.device;
    UpdateGlyphs(s, device);
    const bool blinkOn = BlinkShown(now - s.originNs, CHARACTER_BLINK_NS);
    BuildTermCells(device, s.glyphs, s.depth, blinkOn, s.want);
    const std::string frame = ComposeFrame(s.shown, s.want, device.cursorColumn, device.cursorRow, s.depth);
    if (!frame.empty()) {
        TtyWrite(frame);
        TraceLine(m.trace, ClockMs(m.clock), "frame " + std::to_string(frame.size()));
        NoteRowsInUse(RowsInUse(device));
    }
    s.hasBlink = HasBlinkingCells(device);
    s.shownVersion = m.videoVersion;
    s.blinkShown = blinkOn;
    s.redraw = false;
    s.lastFrameNs = now;
}

// When the next frame should be drawn (0: nothing to draw).
int64_t DrawTime(const Machine& m, const TerminalState& s, int64_t now) {
    if (s.tooSmall) return 0;
    const bool blinkDue = s.hasBlink && BlinkShown(now - s.originNs, CHARACTER_BLINK_NS) != s.blinkShown;
    if (s.redraw || blinkDue || m.videoVersion != s.shownVersion)
        return std::max(now, s.lastFrameNs + FRAME_NS);
    if (s.hasBlink) return s.originNs + NextBlinkTurn(now - s.originNs, CHARACTER_BLINK_NS);
    return 0;
}

void TakeInput(TerminalState& s, int64_t now) {
    for (const KeyEvent& key : DecodeInput(s.decoder, TtyRead(), now)) {
        if (HostActionFor(key, false) == HostAction::MUTE)
            ToggleSoundMute();
        else if (HostActionFor(key, false) == HostAction::NONE)
            DeliverKey(key);
    }
}

bool Open(Machine& m, std::string& error) {
    TerminalState& s = state;
    s = TerminalState{};
    s.depth = ChooseColourDepth(m.options.colors, std::getenv("COLORTERM"), std::getenv("TERM"));
    if (!OpenTty(error)) return false;
    s.originNs = SteadyNowNs();
    s.shownVersion = m.videoVersion;
    CheckSize(s);
    return true;
}

void Pump(Machine& m, int64_t deadlineNs, bool untilKey) {
    TerminalState& s = state;
    for (;;) {
        int64_t now = SteadyNowNs();
        TakeInput(s, now);
        if (PendingSignal()) return;
        if (untilKey && (m.breakRequested || !m.keys.empty())) return;
        if (TtyChanged()) CheckSize(s);
        if (const int64_t at = DrawTime(m, s, now); at && at <= now) Draw(m, s, now);
        now = SteadyNowNs();
        if (now >= deadlineNs) return;
        int64_t wake = deadlineNs;
        if (const int64_t at = DrawTime(m, s, now)) wake = std::min(wake, at);
        if (const int64_t at = InputDeadlineNs(s.decoder)) wake = std::min(wake, at);
        if (!TtyWait(wake - now)) EndRun(false, 128 + SIGHUP);
    }
}

void Close(Machine& m) {
    TerminalState& s = state;
    if (s.tooSmall) {
        TtyWrite("\x1B[0m\x1B[H\x1B[2J\x1B[?7h" + PrintableScreen(m.device, true, s.depth));
        CloseTty(-1);
        return;
    }
    Draw(m, s, SteadyNowNs());
    CloseTty(RowsInUse(m.device));
}

const bool registered = [] {
    Presenter presenter;
    presenter.name = "terminal";
    presenter.available = Available;
    presenter.open = Open;
    presenter.pump = Pump;
    presenter.idleRestNs = IDLE_REST_NS;
    presenter.close = Close;
    RegisterPresenter(presenter);
    return true;
}();

}  // namespace
}  // namespace platform
