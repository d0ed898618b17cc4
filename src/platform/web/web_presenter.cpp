// The web presenter: the adapter's frame on the page's canvas at its own
// size (the page scales it), drawn at most once per display refresh and only
// in the rows that changed; keys and the wheel from the page. The page
// blinks the cursor itself from two pictures of its cell, so an idle screen
// never wakes the magazine for a blink.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "pc/blink.h"
#include "pc/device.h"
#include "pc/host_policy.h"
#include "pc/machine.h"
#include "pc/render.h"
#include "pc/screen_print.h"
#include "pc/shown_frame.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_link.h"
#include "platform/web/web_page.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_words.h"

namespace platform {
using namespace pc;
namespace {

constexpr int64_t MS = 1'000'000;
constexpr int64_t IDLE_REST_NS = 20 * MS;  // between polls; a key ends the rest at once
// Behind the clock the waits return at once; the page still gets a turn
// this often, to draw and to take keys.
constexpr int64_t MAX_BUSY_NS = 8 * MS;

// What the canvas shows: the cells (the page blinks the cursor, so its
// phase never counts) and the DAC they were drawn with.
struct Shown : ShownCells {
    std::array<uint8_t, 256 * 3> dac{};
    bool hasBlink = false;  // some cell has attribute bit 7: its phase turns need frames
};

struct WebState {
    Shown shown;
    // The frame in canvas order, sized for 9-dot cells: allocated once and
    // never cleared, as every row is drawn before it is first shown.
    std::unique_ptr<uint32_t[]> frame;
    std::vector<uint32_t> rowPixels;
    std::vector<uint32_t> cursorCell;  // the cursor's cell shown, then hidden
    uint64_t shownVersion = 0;
    int64_t originNs = 0;
    int64_t lastYieldNs = 0;
    HostOverlay overlay;
    bool helpOnPage = false;  // what the page was last told
    std::string noticeOnPage;
    // Keys from the page's address still to go through on the virtual
    // clock: no frames, no input until they are done.
    bool catchingUp = false;
    KeyLink link;
    std::string linkOnPage;
    WordsMemory words;
    uint64_t wordsVersion = 0;
};

WebState state;

bool Available() {
    return glimmox_web_available() != 0;
}

bool BlinkingCells(const TextDevice& device) {
    for (int i = 1; i < SCREEN_BYTES; i += 2)
        if (device.cells[i] & 0x80) return true;
    return false;
}

// The rows [row0, row1) that differ from the frame on the canvas (a DAC
// change draws them all); with cursorCells, the cursor's cells too, where
// it was drawn and where it is.
void DirtyRows(const TextDevice& d, const Shown& s, bool blinkOn, bool cursorCells, int& row0, int& row1) {
    CellBox box = ChangedCells(d, s, cursorCells ? !s.cursorOn : s.cursorOn, blinkOn);
    if (s.valid && s.dac != d.dac) {
        box.Add(0, 0);
        box.Add(SCREEN_COLUMNS - 1, SCREEN_ROWS - 1);
    }
    row0 = box.Empty() ? SCREEN_ROWS : box.row0;
    row1 = box.Empty() ? 0 : box.row1;
}

void Remember(Shown& s, const TextDevice& d, bool blinkOn) {
    RememberCells(s, d, s.cursorOn, blinkOn);
    s.dac = d.dac;
    s.hasBlink = BlinkingCells(d);
}

CellView ViewOf(const TextDevice& d, int row0, int row1, bool cursorOn, bool blinkOn) {
    CellView view = RowsView(d, row0, row1, cursorOn, blinkOn);
    view.canvasOrder = true;
    return view;
}

// The cursor's cell in both phases, for the page to blink; none when the
// cursor is off the screen or blinking stops (the last screen).
void HandOverCursor(WebState& s, const TextDevice& d, bool blinkOn, bool blinks) {
    const int column = d.cursorColumn, row = d.cursorRow;
    if (!blinks || column < 1 || column > SCREEN_COLUMNS || row < 1 || row > SCREEN_ROWS) {
        glimmox_web_cursor(nullptr, 0, 0, 0, 0, 0, 0);
        return;
    }
    const int width = FrameWidth(d.cellWidth), cell = d.cellWidth * GLYPH_HEIGHT;
    s.rowPixels.resize(static_cast<std::size_t>(width) * GLYPH_HEIGHT);
    s.cursorCell.resize(static_cast<std::size_t>(cell) * 2);
    for (int phase = 0; phase < 2; ++phase) {
        RenderCells(ViewOf(d, row - 1, row, phase == 0, blinkOn), s.rowPixels.data());
        for (int line = 0; line < GLYPH_HEIGHT; ++line)
            std::copy_n(s.rowPixels.data() + line * width + (column - 1) * d.cellWidth, d.cellWidth,
                        s.cursorCell.data() + phase * cell + line * d.cellWidth);
    }
    glimmox_web_cursor(reinterpret_cast<const uint8_t*>(s.cursorCell.data()), (column - 1) * d.cellWidth,
                       (row - 1) * GLYPH_HEIGHT, d.cellWidth, GLYPH_HEIGHT,
                       static_cast<double>(s.originNs) / MS, static_cast<double>(CURSOR_BLINK_NS) / MS);
}

// Renders the changed rows and hands the frame to the page: drawn at the
// next refresh, or at once (the last screen). The cursor is drawn in the
// phase the page shows it in.
void Present(Machine& m, WebState& s, bool blinkOn, bool atOnce, bool cursorBlinks = true) {
    const TextDevice& d = m.device;
    int row0 = 0, row1 = 0;
    DirtyRows(d, s.shown, blinkOn, !cursorBlinks, row0, row1);
    s.shownVersion = m.videoVersion;
    if (row0 >= row1) {
        s.shown.blinkOn = blinkOn;
        return;
    }
    const bool cursorOn = cursorBlinks ? glimmox_web_cursor_on() != 0 : true;
    const int width = FrameWidth(d.cellWidth);
    if (!s.frame) s.frame.reset(new uint32_t[static_cast<std::size_t>(FrameWidth(9)) * FRAME_HEIGHT]);
    RenderCells(ViewOf(d, row0, row1, cursorOn, blinkOn),
                s.frame.get() + static_cast<std::size_t>(row0) * GLYPH_HEIGHT * width);
    Remember(s.shown, d, blinkOn);
    // With no blinking cell the frame is the one of either phase.
    glimmox_web_present(reinterpret_cast<const uint8_t*>(s.frame.get()), width, FRAME_HEIGHT,
                        row0 * GLYPH_HEIGHT, row1 * GLYPH_HEIGHT, blinkOn || !s.shown.hasBlink, atOnce);
    HandOverCursor(s, d, blinkOn, cursorBlinks);
    TraceLine(m.trace, ClockMs(m.clock), "frame");
}

bool FrameDue(const Machine& m, const WebState& s, int64_t now) {
    if (m.videoVersion != s.shownVersion || !s.shown.valid) return true;
    return s.shown.hasBlink && BlinkShown(now - s.originNs, CHARACTER_BLINK_NS) != s.shown.blinkOn;
}

// The next moment the magazine's side must act: a phase turn of the
// blinking characters (the page blinks the cursor), a notice's end.
int64_t NextWake(const WebState& s, int64_t now, int64_t deadlineNs) {
    int64_t wake = deadlineNs;
    if (s.shown.hasBlink)
        wake = std::min(wake, s.originNs + NextBlinkTurn(now - s.originNs, CHARACTER_BLINK_NS));
    if (const int64_t end = NoticeEndNs(s.overlay)) wake = std::min(wake, end);
    return wake;
}

// The help and the notice as the host's policy has them now.
void ShowHostOverlay(WebState& s) {
    if (s.overlay.notice != s.noticeOnPage) {
        s.noticeOnPage = s.overlay.notice;
        glimmox_web_action(WEB_NOTICE, s.noticeOnPage.c_str());
    }
    if (s.overlay.helpShown == s.helpOnPage) return;
    s.helpOnPage = s.overlay.helpShown;
    if (!s.helpOnPage) {
        glimmox_web_action(WEB_HIDE_HELP, "");
        return;
    }
    std::string text;
    for (const std::string& line : HostHelpLines(HostPlatform::WEB)) text += line + "\n";
    glimmox_web_action(WEB_SHOW_HELP, text.c_str());
}

HostActions Actions(WebState& s) {
    HostActions actions;
    actions.fullScreen = [] { glimmox_web_action(WEB_FULL_SCREEN, ""); };
    actions.screenshot = [] { glimmox_web_action(WEB_SCREENSHOT, ""); };
    actions.copyText = [](const std::string& text) { glimmox_web_action(WEB_COPY_TEXT, text.c_str()); };
    // A key for the magazine is a key of the page's address too.
    actions.deliver = [&s](const KeyEvent& key) {
        if (!key.isBreak) AddToLink(s.link, key);
        DeliverKey(key);
    };
    actions.changed = [&s] { ShowHostOverlay(s); };
    return actions;
}

void TakeInput(WebState& s) {
    const HostActions actions = Actions(s);
    char code[32], key[32];
    for (int event; (event = glimmox_web_next_event(code, sizeof code, key, sizeof key)) != WEB_NO_EVENT;) {
        if (event < WEB_KEY) {
            TakeWheelNotch(s.overlay, event == WEB_WHEEL_UP, actions);
            continue;
        }
        // A key the PC has no code for (a lone Shift, a dead key) is no press.
        const auto pressed = BrowserKey(code, key, static_cast<unsigned>(event - WEB_KEY));
        if (pressed) TakeKeyPress(s.overlay, HostPlatform::WEB, pressed, actions, SteadyNowNs());
    }
}

void Wait(WebState& s, int64_t ns, bool untilKey, bool wantFrame) {
    glimmox_web_wait(static_cast<double>(ns) / MS, untilKey, wantFrame);
    s.lastYieldNs = SteadyNowNs();
}

// The magazine waits for the reader with the screen drawn: the words for
// a screen reader and the address follow what is shown.
void Settled(Machine& m, WebState& s) {
    if (s.wordsVersion != m.videoVersion) {
        s.wordsVersion = m.videoVersion;
        const ScreenWords words = DescribeScreen(m.device, s.words);
        glimmox_web_words(words.label.c_str(), words.said.c_str());
    }
    if (std::string text = LinkText(s.link); text != s.linkOnPage) {
        s.linkOnPage = std::move(text);
        glimmox_web_action(WEB_LINK, s.linkOnPage.c_str());
    }
}

// The address's keys are done: the real clock takes over from the time the
// virtual one reached, and the screen they led to is shown.
void EndCatchUp(Machine& m, WebState& s) {
    s.catchingUp = false;
    HandOverToRealClock(m.clock);
    Present(m, s, true, true);
}

bool Open(Machine& m, std::string&) {
    WebState& s = state;
    s = WebState{};
    glimmox_web_open();
    s.originNs = s.lastYieldNs = SteadyNowNs();
    s.shownVersion = m.videoVersion;
    // The keys of a link are the link's start.
    for (const KeyEvent& key : m.keys) AddToLink(s.link, key);
    s.linkOnPage = LinkText(s.link);
    s.catchingUp = m.clock.isVirtual && glimmox_web_catching_up() != 0;
    Present(m, s, true, true);
    return true;
}

void Pump(Machine& m, int64_t deadlineNs, bool untilKey) {
    WebState& s = state;
    if (s.catchingUp) {
        if (!untilKey || !m.keys.empty()) {
            if (SteadyNowNs() - s.lastYieldNs >= MAX_BUSY_NS) Wait(s, 0, false, false);
            return;
        }
        EndCatchUp(m, s);
    }
    for (;;) {
        TakeInput(s);
        if (untilKey && (m.breakRequested || !m.keys.empty())) return;
        int64_t now = SteadyNowNs();
        bool due = FrameDue(m, s, now);
        if (due && glimmox_web_frame_free()) {
            Present(m, s, BlinkShown(now - s.originNs, CHARACTER_BLINK_NS), false);
            due = false;
        }
        if (untilKey && !due && m.keys.empty()) Settled(m, s);
        now = SteadyNowNs();
        if (now >= deadlineNs) {
            if (now - s.lastYieldNs >= MAX_BUSY_NS) Wait(s, 0, false, false);
            return;
        }
        if (ExpireNotice(s.overlay, now)) ShowHostOverlay(s);
        Wait(s, NextWake(s, now, deadlineNs) - now, untilKey, due);
    }
}

void AwaitFile(Machine&, const std::string& name) {
    glimmox_web_await_file(name.c_str());
}

// The page keeps the last screen (its cursor shown, as a screenshot shows
// it) and offers to start again; the magazine stays halted here.
void Close(Machine& m) {
    WebState& s = state;
    Present(m, s, true, true, false);
    glimmox_web_action(WEB_LINK, "");  // the closing picture keeps no link
    glimmox_web_action(WEB_ENDED, ScreenText(m.device).c_str());
    glimmox_web_halt();
}

}  // namespace

const Presenter WEB_PRESENTER = {.available = Available,
                                 .open = Open,
                                 .pump = Pump,
                                 .idleRestNs = IDLE_REST_NS,
                                 .awaitFile = AwaitFile,
                                 .close = Close};

}  // namespace platform
