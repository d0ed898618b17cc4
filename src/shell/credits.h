// The credits the closing ticker runs.
#pragma once

#include <string>

namespace shell {

// Head (70 characters), then the article writers (63), the reviewers (63)
// and the musician (14): 210 characters, ending with a blank.
std::string BuildCreditsText();

}  // namespace shell
