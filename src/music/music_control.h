// The start-up music question and the stopping of the music.
#pragma once

namespace music {

void AskForMusic();
void StopMusic();
void ReleaseSound();

}  // namespace music
