// The built-in pictures: crunched screens and the raw reader frame.
#pragma once

#include <cstdint>

#include "assets/crunched_screen.h"

namespace assets {

extern const assets::CrunchedScreen IntroScreen;
extern const assets::CrunchedScreen MenuScreen;
extern const assets::CrunchedScreen ExitScreen;
extern const assets::CrunchedScreen MusicPromptScreen;
extern const assets::CrunchedScreen PromptFrameA;
extern const assets::CrunchedScreen PromptFrameB;
extern const assets::CrunchedScreen PromptFrameC;
extern const assets::CrunchedScreen PromptFrameD;
extern const assets::CrunchedScreen ViewerFooter;

constexpr int READER_FRAME_ROWS = 11;
constexpr int READER_FRAME_BYTES = READER_FRAME_ROWS * 160;
extern const uint8_t ReaderFrameImage[READER_FRAME_BYTES];

}  // namespace assets
