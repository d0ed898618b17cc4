// Text the window shows over the adapter's picture: the host's help (F1)
// and short notices (F9). It is drawn into the window's pixels only, never
// into the adapter, so dumps and screenshots never show it; the picture
// under it goes on changing and is drawn under it again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/window_frame.h"
#include "platform/window/window_scaler.h"

namespace platform {

enum class OverlayKind { NONE, HELP, NOTICE };

struct Overlay {
    OverlayKind kind = OverlayKind::NONE;
    CellBox box;        // the cells it covers, on the picture's grid
    int cellWidth = 0;  // the grid its frame was rendered for
    std::vector<std::string> lines;
    std::vector<uint32_t> frame;  // a whole frame's pixels; only the box counts
};

// Shows lines in a framed box centred on the picture (HELP) or near its
// top (NOTICE).
void ShowOverlay(Overlay& overlay, OverlayKind kind, std::vector<std::string> lines);

// The cells the overlay covered, so the picture there can be drawn again.
CellBox HideOverlay(Overlay& overlay);

// Draws the overlay's part of the output span [x0, x1) x [y0, y1) over the
// scaled picture at origin (the picture's top left, pitch pixels a row);
// the scaler is the picture's.
void DrawOverlay(Overlay& overlay, int cellWidth, Scaler& scaler, uint32_t* origin, int pitch, int x0, int y0,
                 int x1, int y1);

}  // namespace platform
