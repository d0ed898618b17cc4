// Where the adapter's picture goes in a window: the CRT's 4:3 shape (or
// square pixels), as large as fits, centred; and the window's first size.
#pragma once

namespace platform {

struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The picture's place in an output of outWidth x outHeight pixels for a
// frame of frameWidth x frameHeight. With integerScale each axis is scaled
// by the whole number at or below the fitting scale (the shape may suffer).
PictureRect PictureLayout(int outWidth, int outHeight, int frameWidth, int frameHeight, bool squarePixels,
                          bool integerScale);

// The window's size at start: the largest picture that leaves a margin of
// the usable desktop free, in the picture's shape.
void ComfortableWindowSize(int usableWidth, int usableHeight, int frameWidth, int frameHeight,
                           bool squarePixels, int& width, int& height);

}  // namespace platform
