// The module loader's look at a file before it plays it: the format from
// the header (S3M "SCRM" at 44, a MOD tag at 1080) and whether the parts the
// header declares lie inside the file. Pure; reads only the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "music/kit_messages.h"

namespace music {

enum class ModuleFormat { UNKNOWN, S3M, MOD };

constexpr std::size_t S3M_TAG_OFFSET = 44;
constexpr std::size_t MOD_TAG_OFFSET = 1080;

ModuleFormat DetectModuleFormat(const uint8_t* data, std::size_t size);

// The channel count a MOD tag names ("M.K." 4, "6CHN" 6, "16CH" 16, ...),
// or 0 when the four bytes are no MOD tag.
int ModChannelsOfTag(const uint8_t* tag);

struct ModuleCheck {
    ModuleFormat format = ModuleFormat::UNKNOWN;
    KitError error = KitError::NONE;
};

// The format and KitError::NONE, or the first fault found: an unknown
// format, or a declared part (orders, instruments, patterns, samples) that
// runs past the end of the file.
ModuleCheck CheckModule(const uint8_t* data, std::size_t size);

}  // namespace music
