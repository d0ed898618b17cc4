// The module header check on any file contents, and libxmp behind it for
// whatever the check lets through.
#include <xmp.h>

#include <cstdint>

#include "music/module_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const music::ModuleCheck check = music::CheckModule(data, size);
    music::DetectModuleFormat(data, size);
    if (check.error == music::KitError::NONE) {
        xmp_context context = xmp_create_context();
        if (xmp_load_module_from_memory(context, data, static_cast<long>(size)) == 0)
            xmp_release_module(context);
        xmp_free_context(context);
    }
    return 0;
}
