#include "platform/window/window_layout.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double CRT_ASPECT = 4.0 / 3.0;
constexpr double DESKTOP_SHARE = 0.9;  // room for the title bar, panels and a margin

double Aspect(int frameWidth, int frameHeight, bool squarePixels) {
    return squarePixels ? static_cast<double>(frameWidth) / frameHeight : CRT_ASPECT;
}

}  // namespace

PictureRect PictureLayout(int outWidth, int outHeight, int frameWidth, int frameHeight, bool squarePixels,
                          bool integerScale) {
    PictureRect r;
    if (outWidth <= 0 || outHeight <= 0) return r;
    const double aspect = Aspect(frameWidth, frameHeight, squarePixels);
    r.width = std::min(outWidth, static_cast<int>(std::lround(outHeight * aspect)));
    r.height = std::min(outHeight, static_cast<int>(std::lround(r.width / aspect)));
    if (integerScale) {
        const int kx = r.width / frameWidth, ky = r.height / frameHeight;
        if (kx >= 1 && ky >= 1) {
            r.width = kx * frameWidth;
            r.height = ky * frameHeight;
        }
    }
    r.width = std::max(r.width, 1);
    r.height = std::max(r.height, 1);
    r.x = (outWidth - r.width) / 2;
    r.y = (outHeight - r.height) / 2;
    return r;
}

void ComfortableWindowSize(int usableWidth, int usableHeight, int frameWidth, int frameHeight,
                           bool squarePixels, int& width, int& height) {
    const double aspect = Aspect(frameWidth, frameHeight, squarePixels);
    const double roomWidth = std::max(usableWidth, 320) * DESKTOP_SHARE;
    const double roomHeight = std::max(usableHeight, 200) * DESKTOP_SHARE;
    const double h = std::min(roomHeight, roomWidth / aspect);
    height = static_cast<int>(h);
    width = static_cast<int>(std::lround(h * aspect));
}

}  // namespace platform
