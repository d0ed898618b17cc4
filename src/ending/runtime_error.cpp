#include "ending/runtime_error.h"

#include <cstdio>

#include "display/console.h"
#include "music/music_control.h"
#include "pc/host.h"
#include "session/session.h"

namespace ending {
namespace {

const char* Reason(int number) {
    switch (number) {
    case IO_FILE_NOT_FOUND:
        return "file not found";
    case IO_PATH_NOT_FOUND:
        return "path not found";
    case IO_TOO_MANY_FILES:
        return "too many open files";
    case IO_ACCESS_DENIED:
        return "access denied";
    case IO_DISK_READ_ERROR:
        return "read error";
    case IO_INVALID_NUMERIC_FORMAT:
        return "invalid numeric format";
    default:
        return "I/O error";
    }
}

}  // namespace

std::string RuntimeErrorText(int number, CodeLocation where) {
    char text[64];
    std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.", number % 1000, where.segment,
                  where.offset);
    return text;
}

void RunTimeError(int number, CodeLocation where, const std::string& fileName) {
    display::WriteText(RuntimeErrorText(number, where));
    display::EndLine();
    const std::string note = pc::LastFileNote();
    pc::ReportProblem(fileName + ": " + Reason(number) + (note.empty() ? "" : " (" + note + ")") +
                      " (runtime error " + std::to_string(number) + ")");
    music::ReleaseSound();
    session::Session().screenBuffer.reset();
    pc::Terminate(number);
}

}  // namespace ending
