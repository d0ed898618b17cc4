#include "ending/exit_program.h"

#include "music/music_control.h"
#include "pc/host.h"
#include "session/session.h"

namespace ending {

void ExitProgram() {
    music::ReleaseSound();
    session::Session().screenBuffer.reset();
    pc::Terminate(0);
}

}  // namespace ending
