// The program's way in and out: start-up order, intro, exit sequence with
// the credits ticker, and the one orderly end.
#pragma once

#include <string_view>

namespace shell {

constexpr int CREDITS_ROW = 18;
constexpr int CREDITS_STEP_MS = 65;

// The whole run, from the music question to the end of the process.
[[noreturn]] void RunMagazine();

void ShowIntro();
void ShowExitScreen();
void RunCreditsTicker(std::string_view text);

// True when the first parameter asks to skip the credits ticker.
bool SkipsCredits();

}  // namespace shell
