// The terminal platform as the program's entry lists it.
#pragma once

#include "pc/presenter.h"

namespace platform {

extern const pc::Presenter TERMINAL_PRESENTER;

}  // namespace platform
