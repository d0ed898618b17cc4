// The built-in pictures: crunched screens and the raw reader frame.
#pragma once

#include <cstdint>

#include "display/crunched.h"

namespace assets {

extern const display::CrunchedScreen IntroScreen;
extern const display::CrunchedScreen MenuScreen;
extern const display::CrunchedScreen ExitScreen;
extern const display::CrunchedScreen MusicPromptScreen;
extern const display::CrunchedScreen PromptFrameA;
extern const display::CrunchedScreen PromptFrameB;
extern const display::CrunchedScreen PromptFrameC;
extern const display::CrunchedScreen PromptFrameD;
extern const display::CrunchedScreen ViewerFooter;

constexpr int READER_FRAME_ROWS = 11;
constexpr int READER_FRAME_BYTES = READER_FRAME_ROWS * 160;
extern const uint8_t ReaderFrameImage[READER_FRAME_BYTES];

}  // namespace assets
