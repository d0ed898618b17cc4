#include "platform/window/window_clipboard.h"

// clang-format off
#include <X11/Xatom.h>
// clang-format on

#include "pc/cp437.h"
#include "platform/window/window_state.h"

namespace platform {
namespace {

// STRING is Latin-1: what it cannot say becomes '?'.
std::string Latin1(const std::string& utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t ch = pc::NextUtf8(utf8, at);
        out += ch < 0x100 ? static_cast<char>(ch) : '?';
    }
    return out;
}

void Put(const WindowState& s, const XSelectionRequestEvent& r, Atom type, int format, const void* data,
         int count) {
    XChangeProperty(s.display, r.requestor, r.property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), count);
}

}  // namespace

void OfferClipboard(WindowState& s, std::string text, Time time) {
    s.clipboardText = std::move(text);
    XSetSelectionOwner(s.display, s.atoms.clipboard, s.window, time);
    XFlush(s.display);
}

void AnswerClipboardRequest(const WindowState& s, const XSelectionRequestEvent& r) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    // An old client names no property: the target's name is the one to use.
    const Atom property = r.property ? r.property : r.target;
    XSelectionRequestEvent request = r;
    request.property = property;
    reply.property = property;
    if (r.target == s.atoms.targets) {
        const Atom targets[] = {s.atoms.targets, s.atoms.utf8, XA_STRING};
        Put(s, request, XA_ATOM, 32, targets, 3);
    } else if (r.target == s.atoms.utf8) {
        Put(s, request, s.atoms.utf8, 8, s.clipboardText.data(), static_cast<int>(s.clipboardText.size()));
    } else if (r.target == XA_STRING) {
        const std::string text = Latin1(s.clipboardText);
        Put(s, request, XA_STRING, 8, text.data(), static_cast<int>(text.size()));
    } else {
        reply.property = 0;  // None: not a form we have
    }
    XSendEvent(s.display, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(s.display);
}

}  // namespace platform
