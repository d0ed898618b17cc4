#include "viewers/dos_text.h"

#include <algorithm>

#include "pc/host.h"

namespace viewers {
namespace {

constexpr int CARRIAGE_RETURN = 13;
constexpr int LINE_FEED = 10;
constexpr int END_OF_TEXT = 26;
constexpr int INTEGER_MAX = 32767;
constexpr int INTEGER_MIN = -32768;

void Take(DosTextReader& reader) {
    ++reader.at;
}

void SkipLineEnd(DosTextReader& reader) {
    if (PeekByte(reader) != CARRIAGE_RETURN) return;
    Take(reader);
    if (PeekByte(reader) == LINE_FEED) Take(reader);
}

// Folds one character of a number's run into the running value.
struct NumberRun {
    std::size_t length = 0;
    bool negative = false;
    bool valid = true;
    bool digits = false;
    long long magnitude = 0;
};

void AddToRun(NumberRun& run, int ch) {
    if (run.length++ == 0 && (ch == '+' || ch == '-')) {
        run.negative = ch == '-';
        return;
    }
    if (ch < '0' || ch > '9') {
        run.valid = false;
        return;
    }
    run.digits = true;
    run.magnitude = std::min<long long>(run.magnitude * 10 + (ch - '0'), 1LL << 20);
}

}  // namespace

int PeekByte(DosTextReader& reader) {
    if (reader.at == reader.filled) {
        // Each byte is read once: a file that grows behind the reader
        // (another program appending) does not move its end.
        if (reader.failed || reader.drained || !reader.file) return -1;
        pc::CheckForSignals();  // a file without line ends can be long
        reader.filled = std::fread(reader.buffer.data(), 1, reader.buffer.size(), reader.file);
        reader.drained = reader.filled < reader.buffer.size();
        reader.at = 0;
        if (reader.filled == 0) {
            reader.failed = std::ferror(reader.file) != 0;
            return -1;
        }
    }
    return static_cast<unsigned char>(reader.buffer[reader.at]);
}

bool TextEnded(DosTextReader& reader) {
    const int next = PeekByte(reader);
    return next < 0 || next == END_OF_TEXT;
}

std::string ReadTextLine(DosTextReader& reader, std::size_t maxLength) {
    std::string line;
    // Whole runs of the buffer at a time: a line may be a gigabyte long.
    while (PeekByte(reader) >= 0) {
        const char* begin = reader.buffer.data() + reader.at;
        const char* end = reader.buffer.data() + reader.filled;
        const char* stop =
            std::find_if(begin, end, [](char c) { return c == CARRIAGE_RETURN || c == END_OF_TEXT; });
        const std::size_t room = maxLength - std::min(maxLength, line.size());
        line.append(begin, std::min<std::size_t>(room, static_cast<std::size_t>(stop - begin)));
        reader.at += static_cast<std::size_t>(stop - begin);
        if (stop != end) break;
    }
    SkipLineEnd(reader);
    return line;
}

bool ReadTextInteger(DosTextReader& reader, int& value) {
    value = 0;
    while (!TextEnded(reader) && PeekByte(reader) <= ' ') Take(reader);
    if (TextEnded(reader)) return true;
    NumberRun run;
    while (!TextEnded(reader) && PeekByte(reader) > ' ') {
        AddToRun(run, PeekByte(reader));
        Take(reader);
    }
    ReadTextLine(reader, 0);
    if (!run.valid || !run.digits) return false;
    const long long signedValue = run.negative ? -run.magnitude : run.magnitude;
    value = static_cast<int>(std::clamp<long long>(signedValue, INTEGER_MIN, INTEGER_MAX));
    return true;
}

}  // namespace viewers
