// The sound kit's option parser on any MIDAS variable and parameters.
#include <cstdint>
#include <string_view>

#include "music/kit_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    music::SoundSettings settings;
    music::ApplyKitOptionList(text, settings);
    // The same bytes as one command-line parameter after another (split at NUL).
    music::SoundSettings fromParameters;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        music::ApplyKitOption(text.substr(start, end - start), fromParameters);
        start = end + 1;
    }
    if (settings.device < 0 || settings.device > 5) __builtin_trap();
    return 0;
}
