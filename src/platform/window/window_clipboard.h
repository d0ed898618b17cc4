// The copy key's text offered on the X clipboard: the window owns the
// CLIPBOARD selection and hands the text to whoever asks while it runs.
#pragma once

// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <string>

namespace platform {

struct WindowState;

// Takes the clipboard with text (UTF-8), as of the event at time.
void OfferClipboard(WindowState& s, std::string text, Time time);

// Answers another client's request for the clipboard's text.
void AnswerClipboardRequest(const WindowState& s, const XSelectionRequestEvent& request);

}  // namespace platform
