/*
 * Reads the source in one forward pass: ParseSong splits it into lines, ParseTopLine picks a
 * parser by the first word, and the instrument and pattern parsers take the lines of their own
 * blocks. They share the Reader, whose position decides which line comes next and whose error
 * holds the message. Channels must come before patterns, and instruments before the cells that use
 * them, because rows are checked against what the Song holds so far. Orders may name patterns that
 * follow later, so CheckWhole checks them at the end. The first failure travels up as false and
 * stops the pass.
 */
#include "song_parser.h"

#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

#include "cell_text.h"
#include "synth_keys.h"

namespace s3mcompose {

namespace {

constexpr int MIN_TEMPO = 33;
constexpr int MAX_BYTE = 255;
constexpr int MAX_GLOBAL_VOLUME = 64;
constexpr int MIN_MASTER_VOLUME = 16;
constexpr int MAX_MASTER_VOLUME = 127;
constexpr int MAX_PAN = 15;

// Whoever takes a line moves next past it. A block parser that meets a line it does not own leaves
// next alone, and ParseSong then reads that line as a top line.
struct Reader {
    std::vector<std::string> lines;
    std::size_t next = 0;  // index of the next line to read
    std::string fileName;
    std::string error;
};

bool Fail(Reader& reader, std::size_t lineIndex, const std::string& message) {
    reader.error = reader.fileName + ":" + std::to_string(lineIndex + 1) + ": " + message;
    return false;
}

// Drops a '#' comment that starts the line or follows a blank, outside quotes.
std::string StripComment(const std::string& line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        // The blank before '#' matters: "title a#b" keeps its text, while "title a #b" is cut
        // after the blank. A quote that is never closed protects the rest of its line.
        if (line[i] == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The carriage return counts as a blank because ParseSong splits at line feeds only, so sources
// with CRLF line ends leave one on each line.
std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return "";
    const std::size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The first word of a line and the trimmed rest.
void SplitKey(const std::string& line, std::string& key, std::string& rest) {
    const std::string trimmed = Trim(line);
    const std::size_t space = trimmed.find_first_of(" \t");
    // For a line of one word, space is npos; substr then takes the whole word as the key, and the
    // rest is empty.
    key = trimmed.substr(0, space);
    rest = space == std::string::npos ? "" : Trim(std::string_view(trimmed).substr(space));
}

// Accepts digits only, so a sign, a blank or an empty text fails. At most nine digits means at
// most 999999999, which a 32-bit int holds, so atoi cannot overflow. Leading zeros are fine: "08"
// is 8. The value is written even when it is out of range, so callers must look at the result
// first.
bool ParseInteger(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    value = std::atoi(text.c_str());
    return value >= low && value <= high;
}

// A quoted text, or the rest of the line as it stands; plain ASCII only.
bool ParseText(const std::string& rest, std::size_t limit, std::string& value) {
    value = rest;
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    // Quotes are the way to keep outer blanks, which SplitKey trims otherwise, and they do not
    // count towards the limit.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        value = rest.substr(1, rest.size() - 2);
    for (char c : value) {
        // Bytes above 127 fail either way: they are negative where char is signed and above '~'
        // where it is not.
        if (c < ' ' || c > '~') return false;
    }
    return value.size() <= limit;
}

// Indentation is what holds an instrument block together. Pattern rows are counted instead, so
// they may be indented or not.
bool IsIndented(const std::string& line) {
    return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

// ParseTopLine sends every key here that it does not know itself, so this is also where unknown
// keys are reported.
bool ParseHeaderValue(Reader& reader, std::size_t at, const std::string& key, const std::string& rest,
                      Song& song) {
    struct Limit {
        const char* key;
        int Song::*field;
        int low;
        int high;
    };
    // Each entry ties a key to the Song field it fills and to its inclusive range; another integer
    // header value needs just one more entry. A repeated key overwrites the earlier value.
    static const Limit LIMITS[] = {
        {"speed", &Song::speed, 1, MAX_BYTE},
        {"tempo", &Song::tempo, MIN_TEMPO, MAX_BYTE},
        {"global", &Song::globalVolume, 0, MAX_GLOBAL_VOLUME},
        {"master", &Song::masterVolume, MIN_MASTER_VOLUME, MAX_MASTER_VOLUME},
    };
    for (const Limit& limit : LIMITS) {
        if (key != limit.key) continue;
        if (ParseInteger(rest, limit.low, limit.high, song.*limit.field)) return true;
        return Fail(reader, at,
                    key + " takes " + std::to_string(limit.low) + "-" + std::to_string(limit.high));
    }
    return Fail(reader, at, "unknown line \"" + key + "\"");
}

bool ParseChannel(Reader& reader, std::size_t at, const std::string& rest, Song& song) {
    std::string number;
    std::string after;
    SplitKey(rest, number, after);
    std::string pan;
    std::string label;
    SplitKey(after, pan, label);
    int index = 0;
    ChannelSpec channel;
    channel.label = label;
    // The number must be the count so far plus one, which puts channel N at index N - 1. With two
    // channels read, only 3 is accepted. ParseRow relies on this to match cells to channels.
    if (!ParseInteger(number, 1, MAX_CHANNELS, index) ||
        index != static_cast<int>(song.channels.size()) + 1) {
        return Fail(reader, at, "channels are numbered 1, 2, ... up to " + std::to_string(MAX_CHANNELS));
    }
    // The pan cannot be left out: an empty text fails ParseInteger, so the default in ChannelSpec
    // does not apply here.
    if (!ParseInteger(pan, 0, MAX_PAN, channel.pan)) return Fail(reader, at, "a channel's pan is 0-15");
    song.channels.push_back(channel);
    return true;
}

bool ParseInstrumentLine(Reader& reader, std::size_t at, const std::string& line,
                         InstrumentSpec& instrument) {
    std::string key;
    std::string rest;
    SplitKey(line, key, rest);
    if (key == "name") {
        if (ParseText(rest, MAX_SAMPLE_NAME, instrument.sampleName)) return true;
        return Fail(reader, at, "a sample name is up to 27 plain ASCII characters");
    }
    if (key == "file") {
        if (ParseText(rest, MAX_FILE_NAME, instrument.fileName)) return true;
        return Fail(reader, at, "a file name is up to 12 plain ASCII characters");
    }
    if (key == "volume") {
        if (ParseInteger(rest, 0, 64, instrument.volume)) return true;
        return Fail(reader, at, "volume takes 0-64");
    }
    // Any other key is a synthesis parameter. SetSynthValue knows nothing of lines, so its message
    // gets the position here.
    std::string problem;
    if (SetSynthValue(instrument.synth, key, rest, problem)) return true;
    return Fail(reader, at, problem);
}

bool ParseInstrument(Reader& reader, std::size_t at, const std::string& rest, Song& song) {
    std::string number;
    InstrumentSpec instrument;
    SplitKey(rest, number, instrument.label);
    const int expected = static_cast<int>(song.instruments.size()) + 1;
    if (!ParseInteger(number, 1, MAX_INSTRUMENTS, instrument.number) || instrument.number != expected) {
        return Fail(reader, at, "instruments are numbered 01, 02, ... up to 99");
    }
    while (reader.next < reader.lines.size()) {
        const std::string line = StripComment(reader.lines[reader.next]);
        // Looks at the line before taking it. An unindented line with content ends the block and
        // stays unread for ParseSong; blank and comment lines do not end it, even unindented.
        if (!Trim(line).empty() && !IsIndented(line)) break;
        const std::size_t lineIndex = reader.next++;
        if (Trim(line).empty()) continue;
        if (!ParseInstrumentLine(reader, lineIndex, line, instrument)) return false;
    }
    // Added only once the whole block has parsed, so the count that numbers the next instrument
    // covers complete ones only.
    song.instruments.push_back(instrument);
    return true;
}

// "RR | cell | cell | ... |" with the row number in decimal.
bool ParseRow(Reader& reader, std::size_t at, const std::string& line, int rowNumber, const Song& song,
              std::vector<Cell>& row) {
    // The row number lands in parts[0] and the cell of channel N in parts[N]. For two channels "00
    // | a | b |" gives three parts, since getline yields no empty part after the last bar.
    std::vector<std::string> parts;
    std::stringstream stream(line);
    std::string part;
    while (std::getline(stream, part, '|')) parts.push_back(part);
    int number = -1;
    if (parts.empty() || !ParseInteger(Trim(parts[0]), 0, PATTERN_ROWS - 1, number) || number != rowNumber) {
        return Fail(reader, at, "expected row " + std::to_string(rowNumber));
    }
    // Blanks after the closing bar make one more part, which is allowed as long as it is empty
    // once trimmed.
    if (parts.size() > song.channels.size() + 1 && !Trim(parts[song.channels.size() + 1]).empty()) {
        return Fail(reader, at, "more cells than channels");
    }
    if (parts.size() < song.channels.size() + 1) return Fail(reader, at, "fewer cells than channels");
    for (std::size_t channel = 0; channel < song.channels.size(); ++channel) {
        Cell cell;
        std::string problem;
        if (!ParseCell(parts[channel + 1], cell, problem)) {
            return Fail(reader, at, "channel " + std::to_string(channel + 1) + ": " + problem);
        }
        // Instruments are numbered from 1 without gaps, so comparing with their count is enough to
        // know that one exists. 0 means no instrument and passes.
        if (cell.instrument > song.instruments.size()) {
            return Fail(reader, at,
                        "channel " + std::to_string(channel + 1) + ": no instrument " +
                            std::to_string(cell.instrument));
        }
        row.push_back(cell);
    }
    return true;
}

bool ParsePattern(Reader& reader, std::size_t at, const std::string& rest, Song& song) {
    if (song.channels.empty()) return Fail(reader, at, "the channels come before the patterns");
    std::string number;
    Pattern pattern;
    SplitKey(rest, number, pattern.label);
    const int expected = static_cast<int>(song.patterns.size());
    if (!ParseInteger(number, 0, MAX_PATTERNS - 1, pattern.number) || pattern.number != expected) {
        return Fail(reader, at, "patterns are numbered 00, 01, ... up to 99");
    }
    // The row count ends the pattern; there is no closing mark. If a row is left out, the line in
    // its place fails in ParseRow with the row number that was expected.
    while (static_cast<int>(pattern.rows.size()) < PATTERN_ROWS) {
        // Reports the line of the pattern's heading, as there is no further line to point at.
        if (reader.next >= reader.lines.size()) return Fail(reader, at, "the pattern ends before row 63");
        const std::size_t lineIndex = reader.next++;
        const std::string line = StripComment(reader.lines[lineIndex]);
        if (Trim(line).empty()) continue;
        std::vector<Cell> row;
        if (!ParseRow(reader, lineIndex, line, static_cast<int>(pattern.rows.size()), song, row))
            return false;
        pattern.rows.push_back(row);
    }
    song.patterns.push_back(pattern);
    return true;
}

// Orders are appended, so several order lines form one list, and the limit below applies to their
// total.
bool ParseOrders(Reader& reader, std::size_t at, const std::string& rest, Song& song) {
    std::stringstream stream(rest);
    std::string word;
    while (stream >> word) {
        int pattern = 0;
        if (!ParseInteger(word, 0, MAX_PATTERNS - 1, pattern))
            return Fail(reader, at, "bad order \"" + word + "\"");
        song.orders.push_back(pattern);
    }
    if (static_cast<int>(song.orders.size()) > MAX_ORDERS) return Fail(reader, at, "too many orders");
    return true;
}

// For an instrument or a pattern this one call takes the whole block, so reader.next may have
// moved many lines on return.
bool ParseTopLine(Reader& reader, std::size_t at, const std::string& line, Song& song) {
    std::string key;
    std::string rest;
    SplitKey(line, key, rest);
    if (key == "title") {
        if (ParseText(rest, MAX_SONG_NAME, song.title)) return true;
        return Fail(reader, at, "a title is up to 27 plain ASCII characters");
    }
    if (key == "channel") return ParseChannel(reader, at, rest, song);
    if (key == "instrument") return ParseInstrument(reader, at, rest, song);
    if (key == "pattern") return ParsePattern(reader, at, rest, song);
    if (key == "order") return ParseOrders(reader, at, rest, song);
    return ParseHeaderValue(reader, at, key, rest, song);
}

bool CheckWhole(Reader& reader, const Song& song) {
    // These faults belong to no single line, so they are reported at the last one. The test for an
    // empty source keeps the unsigned 0 - 1 from wrapping round.
    const std::size_t end = reader.lines.size() == 0 ? 0 : reader.lines.size() - 1;
    if (song.channels.empty()) return Fail(reader, end, "no channels");
    if (song.patterns.empty()) return Fail(reader, end, "no patterns");
    if (song.orders.empty()) return Fail(reader, end, "no order list");
    for (int order : song.orders) {
        // Patterns are numbered from 0 without gaps, so with three patterns the orders 0 to 2
        // exist and 3 is the first missing one.
        if (order >= static_cast<int>(song.patterns.size())) {
            return Fail(reader, end,
                        "the order list names pattern " + std::to_string(order) + ", which is missing");
        }
    }
    return true;
}

}  // namespace

bool ParseSong(const std::string& text, const std::string& fileName, Song& song, std::string& error) {
    Reader reader;
    reader.fileName = fileName;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) reader.lines.push_back(line);
    // Clears whatever the caller's Song held before. After a failure it keeps what was read up to
    // that point, so it is complete only when the result is true.
    song = Song{};
    bool ok = true;
    while (ok && reader.next < reader.lines.size()) {
        const std::size_t at = reader.next++;
        const std::string content = StripComment(reader.lines[at]);
        if (Trim(content).empty()) continue;
        // Indented lines under an instrument were already taken by ParseInstrument; one that gets
        // here follows something else, such as a title.
        if (IsIndented(content)) {
            ok = Fail(reader, at, "an indented line belongs under an instrument");
        } else {
            ok = ParseTopLine(reader, at, content, song);
        }
    }
    // CheckWhole is skipped after a failure, so it cannot replace the first message.
    ok = ok && CheckWhole(reader, song);
    error = reader.error;
    return ok;
}

}  // namespace s3mcompose
