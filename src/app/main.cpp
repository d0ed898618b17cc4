// glimmox issue #1: the program entry, and the platforms it shows the
// magazine on, in the order the default tries them. The browser edition is
// built from this entry with the page's platform.
#include "app/run.h"
#include "shell/lifecycle.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_platform.h"
#else
#include "platform/alsa_audio/alsa_audio_platform.h"
#include "platform/terminal/terminal_platform.h"
#include "platform/window/window_platform.h"
#endif

namespace {

const app::Platform PLATFORMS[] = {
#ifdef __EMSCRIPTEN__
    {"web", "a browser page", &platform::WEB_PRESENTER, &platform::WEB_CARD},
#else
    {"window", "an X display that answers", &platform::WINDOW_PRESENTER, &platform::ALSA_CARD},
    {"terminal", "a terminal on stdin and stdout", &platform::TERMINAL_PRESENTER, &platform::ALSA_CARD},
#endif
    {"headless", "nothing: the reports show what a reader saw", nullptr, nullptr},
};

}  // namespace

int main(int argc, char** argv) {
    return app::Run(argc, argv, PLATFORMS, [] { shell::RunMagazine(); });
}
