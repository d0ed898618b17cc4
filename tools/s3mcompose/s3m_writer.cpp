/*
 * Builds the module in one byte vector that grows from front to back, while earlier places are
 * patched once later ones are known. WriteS3m lays down the header, the order list and zeroed
 * pointer tables, then the pan table, sample headers, patterns and sample data. Blocks that
 * pointers refer to start on a 16-byte boundary, and AlignToParagraph supplies the number to
 * store. The sample headers are reserved empty and filled in during the last pass, since each must
 * name the paragraph of its data.
 */
#include "s3m_writer.h"

#include <algorithm>

namespace s3mcompose {

namespace {

constexpr std::size_t HEADER_SIZE = 96;
constexpr std::size_t SAMPLE_HEADER_SIZE = 80;
constexpr std::size_t PARAGRAPH = 16;
constexpr std::size_t CHANNEL_SLOTS = 32;
constexpr std::uint8_t CHANNEL_UNUSED = 255;
constexpr std::uint8_t ORDER_END = 255;
constexpr std::uint8_t MODULE_TYPE = 16;
constexpr std::uint16_t UNSIGNED_SAMPLES = 2;
constexpr std::uint8_t STEREO = 0x80;
constexpr std::uint8_t ULTRA_CLICK = 16;
constexpr std::uint8_t USE_PAN_TABLE = 252;
constexpr std::uint8_t PAN_VALID = 0x20;
constexpr std::uint8_t SAMPLE_TYPE = 1;
constexpr std::uint8_t LOOP_FLAG = 1;
constexpr std::uint32_t MAX_SHORT_POINTER = 0xffff;  // headers and patterns: 16-bit parapointers
constexpr int SIDE_SLOTS = 8;
constexpr int LEFT_PANS = 8;  // pans 0-7 sit on the left channels, 8-15 on the right

// Low byte first, so 0x1320 is stored as 20 13. The two bytes must already exist, as nothing here
// grows the file.
void Put16(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value) {
    file[at] = static_cast<std::uint8_t>(value & 0xff);
    file[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xff);
}

void Put32(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value) {
    Put16(file, at, value & 0xffff);
    Put16(file, at + 2, value >> 16);
}

// Text longer than size is cut and gets no terminator; shorter text leaves the rest of the field
// as it was.
void PutText(std::vector<std::uint8_t>& file, std::size_t at, const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size && i < text.size(); ++i)
        file[at + i] = static_cast<std::uint8_t>(text[i]);
}

// Grows the file to the next paragraph and returns that paragraph's number.
std::uint32_t AlignToParagraph(std::vector<std::uint8_t>& file) {
    // Rounds up and leaves an aligned size alone: 97 bytes become 112, which is paragraph 7, and
    // 112 stay 112.
    file.resize((file.size() + PARAGRAPH - 1) / PARAGRAPH * PARAGRAPH, 0);
    return static_cast<std::uint32_t>(file.size() / PARAGRAPH);
}

// Gives each channel the next free slot on its side, left from 0 and right from 8: pans 3, 12 and
// 5 get settings 0, 8 and 1. With eight a side, a seventeenth channel cannot pass, so i stays
// within the 32 slots.
bool ChannelSettings(const Song& song, std::vector<std::uint8_t>& settings, std::string& problem) {
    settings.assign(CHANNEL_SLOTS, CHANNEL_UNUSED);
    int left = 0;
    int right = 0;
    for (std::size_t i = 0; i < song.channels.size(); ++i) {
        int& side = song.channels[i].pan < LEFT_PANS ? left : right;
        if (side == SIDE_SLOTS) {
            problem = "more than eight channels on one side";
            return false;
        }
        settings[i] = static_cast<std::uint8_t>(song.channels[i].pan < LEFT_PANS ? side : SIDE_SLOTS + side);
        ++side;
    }
    return true;
}

// Replaces whatever file held, so it must run before anything is appended.
void WriteHeader(const Song& song, std::size_t orderCount, const std::vector<std::uint8_t>& settings,
                 std::vector<std::uint8_t>& file) {
    file.assign(HEADER_SIZE, 0);
    PutText(file, 0, song.title, 28);
    file[28] = 0x1a;
    file[29] = MODULE_TYPE;
    Put16(file, 32, static_cast<std::uint32_t>(orderCount));
    Put16(file, 34, static_cast<std::uint32_t>(song.instruments.size()));
    Put16(file, 36, static_cast<std::uint32_t>(song.patterns.size()));
    Put16(file, 38, 0);  // no flags: plain ST3 behaviour
    Put16(file, 40, TRACKER_VERSION);
    Put16(file, 42, UNSIGNED_SAMPLES);
    PutText(file, 44, "SCRM", 4);
    file[48] = static_cast<std::uint8_t>(song.globalVolume);
    file[49] = static_cast<std::uint8_t>(song.speed);
    file[50] = static_cast<std::uint8_t>(song.tempo);
    // The top bit selects stereo and shares the byte with the master volume, which has to fit in
    // the lower seven bits.
    file[51] = static_cast<std::uint8_t>(song.masterVolume | STEREO);
    file[52] = ULTRA_CLICK;
    file[53] = USE_PAN_TABLE;
    std::copy(settings.begin(), settings.end(), file.begin() + 64);
}

void WriteSampleHeader(const InstrumentSpec& instrument, const SampleData& sample,
                       std::uint32_t dataParagraph, std::vector<std::uint8_t>& file, std::size_t at) {
    file[at] = SAMPLE_TYPE;
    PutText(file, at + 1, instrument.fileName, 12);
    // The paragraph number has 24 bits here, high byte first and then the low word: 0x12345 gives
    // 01 45 23. Sample data can therefore lie beyond the limit WritePatterns enforces.
    file[at + 13] = static_cast<std::uint8_t>(dataParagraph >> 16);
    Put16(file, at + 14, dataParagraph & 0xffff);
    Put32(file, at + 16, static_cast<std::uint32_t>(sample.data.size()));
    Put32(file, at + 20, sample.loopStart);
    Put32(file, at + 24, sample.loopEnd);
    file[at + 28] = static_cast<std::uint8_t>(instrument.volume);
    file[at + 31] = sample.looped ? LOOP_FLAG : 0;
    Put32(file, at + 32, sample.c4Speed);
    PutText(file, at + 48, instrument.sampleName, 28);
    PutText(file, at + 76, "SCRS", 4);
}

// Room for the sample headers, filled in once the data has its place.
std::vector<std::size_t> ReserveSampleHeaders(const Song& song, std::size_t pointers,
                                              std::vector<std::uint8_t>& file) {
    std::vector<std::size_t> headers;
    for (std::size_t i = 0; i < song.instruments.size(); ++i) {
        Put16(file, pointers + 2 * i, AlignToParagraph(file));
        headers.push_back(file.size());
        file.resize(file.size() + SAMPLE_HEADER_SIZE, 0);
    }
    return headers;
}

bool WritePatterns(const Song& song, std::size_t pointers, std::vector<std::uint8_t>& file,
                   std::string& problem) {
    for (std::size_t i = 0; i < song.patterns.size(); ++i) {
        const std::uint32_t paragraph = AlignToParagraph(file);
        // Paragraph 65535 still passes and starts at byte 1048560; the next one would not fit a
        // 16-bit pointer.
        if (paragraph > MAX_SHORT_POINTER) {
            problem = "the patterns reach past the first megabyte";
            return false;
        }
        Put16(file, pointers + 2 * i, paragraph);
        const std::vector<std::uint8_t> packed = PackPattern(song.patterns[i]);
        const std::size_t at = file.size();
        file.resize(at + 2, 0);
        Put16(file, at, static_cast<std::uint32_t>(packed.size() + 2));  // the length counts itself
        file.insert(file.end(), packed.begin(), packed.end());
    }
    return true;
}

}  // namespace

// A row is a run of cells, each a mask byte followed by the fields it announces, and a zero byte
// ends it. An empty row is just that zero.
std::vector<std::uint8_t> PackPattern(const Pattern& pattern) {
    std::vector<std::uint8_t> packed;
    for (const std::vector<Cell>& row : pattern.rows) {
        for (std::size_t channel = 0; channel < row.size(); ++channel) {
            const Cell& cell = row[channel];
            // Note and instrument share one mask bit, so when only one is given the other is
            // written with its empty value.
            const bool hasNote = cell.note != NOTE_NONE || cell.instrument != 0;
            const bool hasVolume = cell.volume != VOLUME_NONE;
            const bool hasEffect = cell.command != 0;
            // Skipping is required, not just shorter: on channel 0 an empty cell's mask would be 0
            // and read as the end of the row.
            if (!hasNote && !hasVolume && !hasEffect) continue;
            // The channel sits in the low five bits: channel 3 with a note and an effect gives 3 +
            // 32 + 128 = 163.
            packed.push_back(static_cast<std::uint8_t>(channel | (hasNote ? 32 : 0) | (hasVolume ? 64 : 0) |
                                                       (hasEffect ? 128 : 0)));
            if (hasNote) {
                packed.push_back(cell.note);
                packed.push_back(cell.instrument);
            }
            if (hasVolume) packed.push_back(static_cast<std::uint8_t>(cell.volume));
            if (hasEffect) {
                packed.push_back(cell.command);
                packed.push_back(cell.info);
            }
        }
        packed.push_back(0);
    }
    return packed;
}

// samples needs an entry for every instrument, in the same order. On failure file may hold a
// partial module, so use it only when this returns true.
bool WriteS3m(const Song& song, const std::vector<SampleData>& samples, std::vector<std::uint8_t>& file,
              std::string& problem) {
    std::vector<std::uint8_t> settings;
    if (!ChannelSettings(song, settings, problem)) return false;
    // Five orders become six, the last filled with ORDER_END; four stay four with no marker added.
    const std::size_t orderCount = (song.orders.size() + 1) / 2 * 2;  // the format keeps an even count
    WriteHeader(song, orderCount, settings, file);
    for (std::size_t i = 0; i < orderCount; ++i) {
        file.push_back(i < song.orders.size() ? static_cast<std::uint8_t>(song.orders[i]) : ORDER_END);
    }
    const std::size_t instrumentPointers = file.size();
    const std::size_t patternPointers = instrumentPointers + 2 * song.instruments.size();
    file.resize(patternPointers + 2 * song.patterns.size(), 0);
    for (std::size_t i = 0; i < CHANNEL_SLOTS; ++i) {
        file.push_back(i < song.channels.size() ? static_cast<std::uint8_t>(PAN_VALID | song.channels[i].pan)
                                                : 0);
    }
    const std::vector<std::size_t> sampleHeaders = ReserveSampleHeaders(song, instrumentPointers, file);
    if (!WritePatterns(song, patternPointers, file, problem)) return false;
    for (std::size_t i = 0; i < song.instruments.size(); ++i) {
        const std::uint32_t paragraph = AlignToParagraph(file);
        WriteSampleHeader(song.instruments[i], samples[i], paragraph, file, sampleHeaders[i]);
        // Flipping the top bit turns signed samples into unsigned ones: -128 becomes 0, 0 becomes
        // 128 and 127 becomes 255.
        for (std::int8_t value : samples[i].data) file.push_back(static_cast<std::uint8_t>(value ^ 0x80));
    }
    AlignToParagraph(file);
    return true;
}

}  // namespace s3mcompose
