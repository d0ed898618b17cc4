// The full-screen article reader: frame, twelve-line window, tally gauge.
#pragma once

#include <cstdint>

namespace viewers {

constexpr int ARTICLE_WINDOW_LINES = 12;
constexpr int ARTICLE_WINDOW_FIRST_ROW = 9;
constexpr int PAGE_STEP = 11;

// The reader's position while it is open.
struct ReaderState {
    int32_t lastLine = ARTICLE_WINDOW_LINES;  // the article line on row 20
    int16_t gaugePercent = 0;
};

// Opens the article of the current section and entry; returns with the
// menu screen rebuilt, or ends the program when the article is missing.
void ShowArticle();

void RedrawArticleWindow(ReaderState& reader);
void DrawPercentGauge(ReaderState& reader);

// The new lastLine after a key (71-81); unchanged for other codes.
int32_t LastLineAfterKey(int32_t lastLine, int16_t lineCount, uint8_t key);

}  // namespace viewers
