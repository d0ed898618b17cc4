/*
 * Reports a machine's state as plain text, JSON or a PNG without changing it. Both text forms
 * build their rows through RowText, so they agree on characters, while the JSON also carries the
 * raw cells, palette and font as hexadecimal strings.
 */
#include "host/dump.h"

#include <string_view>

#include "host/cp437.h"
#include "host/machine.h"
#include "host/png_file.h"
#include "host/render.h"

namespace host {
namespace {

void AppendHex(std::string& out, const uint8_t* bytes, std::size_t count) {
    static const char DIGITS[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < count; ++i) {
        out += DIGITS[bytes[i] >> 4];
        out += DIGITS[bytes[i] & 15];
    }
    out += '"';
}

// Quotes, backslashes and control codes are escaped; bytes from 0x80 up pass unchanged, which
// keeps UTF-8 sequences whole. The loop variable is unsigned so that those bytes do not compare as
// below 0x20.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

std::string RowText(const Machine& machine, int row) {
    std::string text;
    // Each cell is a character byte followed by its attribute, so the step of two skips the
    // attributes.
    for (int c = 0; c < SCREEN_COLUMNS; ++c)
        AppendUtf8(text, CP437_TO_UNICODE[machine.device.cells[row * ROW_BYTES + c * 2]]);
    return text;
}

}  // namespace

std::string ScreenText(const Machine& machine) {
    std::string text;
    for (int r = 0; r < SCREEN_ROWS; ++r) text += RowText(machine, r) + "\n";
    return text;
}

std::string DumpJson(const Machine& machine, bool keysUsedUp, int exitCode) {
    const TextDevice& d = machine.device;
    std::string out = "{\"end\":";
    out += keysUsedUp ? "\"keys\"" : "\"exit\"";
    // A code is given only for a real exit: null stands for a run that used up its keys, or for a
    // negative code.
    out += ",\"exitCode\":" + (keysUsedUp || exitCode < 0 ? std::string("null") : std::to_string(exitCode));
    out += ",\"clockMs\":" + std::to_string(ClockMs(machine.clock));
    out += ",\"cursor\":[" + std::to_string(d.cursorColumn) + "," + std::to_string(d.cursorRow) + "]";
    out += ",\"cellWidth\":" + std::to_string(d.cellWidth);
    out += ",\"attribute\":" + std::to_string(machine.textAttribute);
    out += ",\"keysLeft\":" + std::to_string(machine.keys.size());
    out += ",\"cells\":";
    AppendHex(out, d.cells.data(), d.cells.size());
    out += ",\"dac\":";
    AppendHex(out, d.dac.data(), d.dac.size());
    out += ",\"font\":";
    AppendHex(out, d.font.data(), d.font.size());
    out += ",\"text\":[";
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        if (r) out += ',';
        AppendJsonString(out, RowText(machine, r));
    }
    out += "]}\n";
    return out;
}

// The picture's width follows the cell width currently set, so it is taken from the same device
// that was rendered. The result is that of the PNG writer.
bool WriteScreenshot(const Machine& machine, const std::string& path, int scale) {
    std::vector<uint32_t> pixels;
    RenderDevice(machine.device, pixels);
    return WritePng(path, pixels.data(), FrameWidth(machine.device.cellWidth), FRAME_HEIGHT, scale, scale);
}

}  // namespace host
