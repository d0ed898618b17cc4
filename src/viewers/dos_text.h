// Reading a DOS text file as its runtime did: lines end at CR (an LF right
// after it belongs to the line end), the text ends at the file's end or at
// the first Ctrl-Z.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace viewers {

struct DosTextReader {
    std::FILE* file = nullptr;
    std::vector<char> buffer = std::vector<char>(65536);
    std::size_t at = 0;
    std::size_t filled = 0;
    bool failed = false;   // a read error happened
    bool drained = false;  // a read came back short: the file's end was reached, and is kept
};

// The next byte without taking it, or -1 at the file's end.
int PeekByte(DosTextReader& reader);

// True when the text has ended: the file's end or a Ctrl-Z.
bool TextEnded(DosTextReader& reader);

// Reads one line; keeps its first maxLength characters, drops the rest.
std::string ReadTextLine(DosTextReader& reader, std::size_t maxLength);

// Reads an integer as the runtime's Read did: skips bytes up to 32, takes
// the following run of bytes above 32 and skips the rest of the line.
// Returns false when the run is not a number; 0 when the text ends first.
// Values beyond 16 bits saturate.
bool ReadTextInteger(DosTextReader& reader, int& value);

}  // namespace viewers
