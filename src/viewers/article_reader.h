// The full-screen article reader.
#pragma once

namespace viewers {

// Opens the article of the current section and entry; returns with the
// menu screen rebuilt, or ends the program when the article is missing.
void ShowArticle();

}  // namespace viewers
