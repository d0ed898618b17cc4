// The I/O error report: the program ends as its runtime did on a file
// error, with "Runtime error NNN at SSSS:OOOO." at the cursor.
#pragma once

#include <cstdint>
#include <string>

namespace ending {

constexpr int IO_FILE_NOT_FOUND = 2;
constexpr int IO_PATH_NOT_FOUND = 3;
constexpr int IO_TOO_MANY_FILES = 4;
constexpr int IO_ACCESS_DENIED = 5;
constexpr int IO_DISK_READ_ERROR = 100;
constexpr int IO_INVALID_NUMERIC_FORMAT = 106;

// Where in the program the failing operation stands (segment:offset).
struct CodeLocation {
    uint16_t segment = 0;
    uint16_t offset = 0;
};

// The report line for an error number and location.
std::string RuntimeErrorText(int number, CodeLocation where);

// Writes the report, tells standard error which file failed and why,
// releases the sound kit and ends the process with the error number.
[[noreturn]] void RunTimeError(int number, CodeLocation where, const std::string& fileName);

}  // namespace ending
