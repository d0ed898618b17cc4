/*
 * Converts between the written form of a pattern cell and its stored values. ParseCell splits the
 * text at spaces and gives each of the four words to its own parser, which fills its part of the
 * same Cell or rejects the word. Dots leave the fields at the defaults ParseCell set beforehand.
 * NoteName goes the other way, for the note only.
 */
#include "cell_text.h"

#include <array>
#include <vector>

namespace s3mcompose {

namespace {

constexpr std::array<const char*, 12> NOTE_NAMES = {"C-", "C#", "D-", "D#", "E-", "F-",
                                                    "F#", "G-", "G#", "A-", "A#", "B-"};
constexpr int MAX_OCTAVE = 7;
constexpr int MAX_VOLUME = 64;

// Runs of spaces count as one break, so no empty word comes out. The words are views into text and
// hold only while its characters live.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ') ++end;
        if (end > pos) words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// The number of dots does not matter here, so "." passes as well as "..".
bool IsDots(std::string_view word) {
    return word.find_first_not_of('.') == std::string_view::npos;
}

// Callers check for two characters first, which keeps the value within 0 to 99.
bool ParseDecimal(std::string_view word, int& value) {
    if (word.empty()) return false;
    value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseNote(std::string_view word, Cell& cell) {
    if (word == "...") return true;
    if (word == "^^^") {
        cell.note = NOTE_CUT;
        return true;
    }
    if (word.size() != 3 || word[2] < '0' || word[2] > '0' + MAX_OCTAVE) return false;
    for (std::size_t i = 0; i < NOTE_NAMES.size(); ++i) {
        if (word.substr(0, 2) == NOTE_NAMES[i]) {
            // The octave goes in the high four bits and the semitone in the low four: "C#4" gives
            // 4 << 4 | 1, or 0x41.
            cell.note = static_cast<std::uint8_t>(((word[2] - '0') << 4) | i);
            return true;
        }
    }
    return false;
}

bool ParseInstrument(std::string_view word, Cell& cell) {
    if (IsDots(word)) return true;
    int value = 0;
    // "00" is refused because 0 in the cell means no instrument, which is written with dots.
    if (word.size() != 2 || !ParseDecimal(word, value) || value < 1) return false;
    cell.instrument = static_cast<std::uint8_t>(value);
    return true;
}

bool ParseVolume(std::string_view word, Cell& cell) {
    if (IsDots(word)) return true;
    int value = 0;
    if (word.size() != 2 || !ParseDecimal(word, value) || value > MAX_VOLUME) return false;
    cell.volume = value;
    return true;
}

bool ParseEffect(std::string_view word, Cell& cell) {
    if (IsDots(word)) return true;
    if (word.size() != 3 || word[0] < 'A' || word[0] > 'Z') return false;
    const int high = HexDigit(word[1]);
    const int low = HexDigit(word[2]);
    if (high < 0 || low < 0) return false;
    // Letters count from 1, leaving 0 for no effect: "J37" becomes command 10 and info 3 * 16 + 7
    // = 55.
    cell.command = static_cast<std::uint8_t>(word[0] - 'A' + 1);
    cell.info = static_cast<std::uint8_t>(high * 16 + low);
    return true;
}

}  // namespace

bool ParseCell(std::string_view text, Cell& cell, std::string& error) {
    cell = Cell{};
    const std::vector<std::string_view> words = SplitWords(text);
    if (words.size() != 4) {
        error = "a cell has four parts: note, instrument, volume, effect";
        return false;
    }
    if (!ParseNote(words[0], cell)) {
        error = "bad note \"" + std::string(words[0]) + "\"";
    } else if (!ParseInstrument(words[1], cell)) {
        error = "bad instrument \"" + std::string(words[1]) + "\"";
    } else if (!ParseVolume(words[2], cell)) {
        error = "bad volume \"" + std::string(words[2]) + "\" (00-64)";
    } else if (!ParseEffect(words[3], cell)) {
        error = "bad effect \"" + std::string(words[3]) + "\"";
    } else {
        return true;
    }
    return false;
}

std::string NoteName(std::uint8_t note) {
    if (note == NOTE_NONE) return "...";
    if (note == NOTE_CUT) return "^^^";
    // Undoes the packing in ParseNote: 0x41 gives index 1 and octave 4, so "C#4". The low four
    // bits must be 0 to 11 to stay within the table.
    return std::string(NOTE_NAMES[note & 15]) + static_cast<char>('0' + (note >> 4));
}

}  // namespace s3mcompose
