#include "music/module_check.h"

#include <cstring>

namespace music {
namespace {

constexpr std::size_t S3M_HEADER_BYTES = 0x60;
constexpr std::size_t S3M_INSTRUMENT_BYTES = 0x50;
constexpr uint8_t S3M_SAMPLE_TYPE = 1;
constexpr uint8_t S3M_STEREO_FLAG = 2;
constexpr uint8_t S3M_16BIT_FLAG = 4;

constexpr std::size_t MOD_SAMPLES = 31;
constexpr std::size_t MOD_SAMPLE_HEADER = 20;
constexpr std::size_t MOD_SAMPLE_BYTES = 30;
constexpr std::size_t MOD_ORDER_OFFSET = 952;
constexpr std::size_t MOD_ORDERS = 128;
constexpr std::size_t MOD_PATTERN_OFFSET = 1084;
constexpr std::size_t MOD_ROWS = 64;
constexpr std::size_t MOD_CELL_BYTES = 4;

uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Long(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t BigWord(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Does [offset, offset + length) lie inside the file? Sizes are 64-bit so
// nothing a header declares can wrap around.
bool Inside(uint64_t offset, uint64_t length, std::size_t size) {
    return offset + length <= size;
}

KitError CheckS3mInstrument(const uint8_t* data, std::size_t size, uint64_t at) {
    if (!Inside(at, S3M_INSTRUMENT_BYTES, size)) return KitError::UNEXPECTED_END_OF_FILE;
    const uint8_t* ins = data + at;
    if (ins[0] != S3M_SAMPLE_TYPE) return KitError::NONE;
    const uint64_t memSeg = static_cast<uint64_t>(ins[0x0D]) << 16 | Word(ins + 0x0E);
    uint64_t length = Long(ins + 0x10);
    if (ins[0x1F] & S3M_16BIT_FLAG) length *= 2;
    if (ins[0x1F] & S3M_STEREO_FLAG) length *= 2;
    return Inside(memSeg * 16, length, size) ? KitError::NONE : KitError::UNEXPECTED_END_OF_FILE;
}

KitError CheckS3mPattern(const uint8_t* data, std::size_t size, uint64_t at) {
    if (at == 0) return KitError::NONE;  // an empty pattern has no data
    if (!Inside(at, 2, size)) return KitError::UNEXPECTED_END_OF_FILE;
    const uint16_t packed = Word(data + at);
    return Inside(at, packed < 2 ? 2 : packed, size) ? KitError::NONE : KitError::UNEXPECTED_END_OF_FILE;
}

KitError CheckS3m(const uint8_t* data, std::size_t size) {
    if (size < S3M_HEADER_BYTES) return KitError::UNEXPECTED_END_OF_FILE;
    const uint64_t orders = Word(data + 0x20), instruments = Word(data + 0x22), patterns = Word(data + 0x24);
    const uint64_t insTable = S3M_HEADER_BYTES + orders;
    const uint64_t patTable = insTable + 2 * instruments;
    if (!Inside(patTable, 2 * patterns, size)) return KitError::UNEXPECTED_END_OF_FILE;
    for (uint64_t i = 0; i < instruments; ++i) {
        const KitError e = CheckS3mInstrument(data, size, uint64_t{Word(data + insTable + 2 * i)} * 16);
        if (e != KitError::NONE) return e;
    }
    for (uint64_t i = 0; i < patterns; ++i) {
        const KitError e = CheckS3mPattern(data, size, uint64_t{Word(data + patTable + 2 * i)} * 16);
        if (e != KitError::NONE) return e;
    }
    return KitError::NONE;
}

KitError CheckMod(const uint8_t* data, std::size_t size) {
    const int channels = ModChannelsOfTag(data + MOD_TAG_OFFSET);
    int highestPattern = 0;
    for (std::size_t i = 0; i < MOD_ORDERS; ++i)
        if (data[MOD_ORDER_OFFSET + i] > highestPattern) highestPattern = data[MOD_ORDER_OFFSET + i];
    uint64_t end = MOD_PATTERN_OFFSET + uint64_t(highestPattern + 1) * MOD_ROWS * channels * MOD_CELL_BYTES;
    for (std::size_t s = 0; s < MOD_SAMPLES; ++s)
        end += uint64_t{BigWord(data + MOD_SAMPLE_HEADER + s * MOD_SAMPLE_BYTES + 22)} * 2;
    return end <= size ? KitError::NONE : KitError::UNEXPECTED_END_OF_FILE;
}

}  // namespace

int ModChannelsOfTag(const uint8_t* tag) {
    struct Fixed {
        const char* tag;
        int channels;
    };
    static constexpr Fixed FIXED[] = {{"M.K.", 4}, {"M!K!", 4}, {"M&K!", 4}, {"FLT4", 4},
                                      {"FLT8", 8}, {"CD81", 8}, {"OKTA", 8}, {"OCTA", 8}};
    for (const Fixed& f : FIXED)
        if (std::memcmp(tag, f.tag, 4) == 0) return f.channels;
    if (IsDigit(tag[0]) && tag[0] != '0' && std::memcmp(tag + 1, "CHN", 3) == 0) return tag[0] - '0';
    if (IsDigit(tag[0]) && IsDigit(tag[1]) && tag[2] == 'C' && tag[3] == 'H') {
        const int channels = (tag[0] - '0') * 10 + (tag[1] - '0');
        if (channels >= 10 && channels <= 32) return channels;
    }
    return 0;
}

ModuleFormat DetectModuleFormat(const uint8_t* data, std::size_t size) {
    if (size >= S3M_TAG_OFFSET + 4 && std::memcmp(data + S3M_TAG_OFFSET, "SCRM", 4) == 0)
        return ModuleFormat::S3M;
    if (size >= MOD_TAG_OFFSET + 4 && ModChannelsOfTag(data + MOD_TAG_OFFSET) > 0) return ModuleFormat::MOD;
    return ModuleFormat::UNKNOWN;
}

ModuleCheck CheckModule(const uint8_t* data, std::size_t size) {
    ModuleCheck check;
    check.format = DetectModuleFormat(data, size);
    switch (check.format) {
    case ModuleFormat::S3M:
        check.error = CheckS3m(data, size);
        break;
    case ModuleFormat::MOD:
        check.error = CheckMod(data, size);
        break;
    case ModuleFormat::UNKNOWN:
        check.error = KitError::UNKNOWN_MODULE_FORMAT;
        break;
    }
    return check;
}

}  // namespace music
