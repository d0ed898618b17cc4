#include "music/kit_messages.h"

namespace music {

const std::array<std::string_view, static_cast<int>(KitError::COUNT)> KitErrorMessages = {
    "",
    "Undefined error",
    "Out of conventional memory",
    "Conventional memory heap corrupted",
    "Invalid conventional memory block",
    "Out of EMS memory",
    "EMS memory heap corrupted",
    "Invalid EMS memory block",
    "Expanded Memory Manager failure",
    "Out of soundcard memory",
    "Soundcard memory heap corrupted",
    "Invalid soundcard memory block",
    "Out of instrument handles",
    "Unable to open file",
    "Unable to read file",
    "Invalid module file",
    "Invalid instrument in module",
    "Invalid pattern data in module",
    "Invalid channel number",
    "Invalid instrument handle",
    "Sound Device channels not open",
    "Sound Device hardware failure",
    "Invalid function arguments",
    "File does not exist",
    "Invalid file handle",
    "Access denied",
    "File exists",
    "Too many open files",
    "Disk full",
    "Unexpected end of file",
    "Invalid path",
    "Unable to write file",
    "Unknown module format",
    "Invalid command line option",
    "Illegal Sound Device",
    "Invalid output mode character",
    "Unknown option character",
    "Unable to detect Sound Device values",
    "Unable to detect Sound Device",
};

std::string_view KitErrorMessage(KitError error) {
    const int index = static_cast<int>(error);
    if (index <= 0 || index >= static_cast<int>(KitError::COUNT)) return KitErrorMessages[1];
    return KitErrorMessages[index];
}

KitError KitErrorOfDosOpen(int dosError) {
    switch (dosError) {
    case 2:
        return KitError::FILE_DOES_NOT_EXIST;
    case 3:
        return KitError::INVALID_PATH;
    case 4:
        return KitError::TOO_MANY_OPEN_FILES;
    case 5:
        return KitError::ACCESS_DENIED;
    default:
        return KitError::UNABLE_TO_OPEN_FILE;
    }
}

}  // namespace music
