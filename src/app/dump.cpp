#include "app/dump.h"

#include <nlohmann/json.hpp>

#include "pc/machine.h"
#include "pc/png_file.h"
#include "pc/render.h"
#include "pc/screen_print.h"

namespace app {
using namespace pc;
namespace {

std::string Hex(const uint8_t* bytes, std::size_t count) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out += DIGITS[bytes[i] >> 4];
        out += DIGITS[bytes[i] & 15];
    }
    return out;
}

}  // namespace

std::string DumpJson(const Machine& machine, bool keysUsedUp, int exitCode) {
    const TextDevice& d = machine.device;
    nlohmann::ordered_json dump;
    dump["end"] = keysUsedUp ? "keys" : "exit";
    dump["exitCode"] =
        keysUsedUp || exitCode < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(exitCode);
    dump["clockMs"] = ClockMs(machine.clock);
    dump["cursor"] = {d.cursorColumn, d.cursorRow};
    dump["cellWidth"] = d.cellWidth;
    dump["attribute"] = machine.textAttribute;
    dump["keysLeft"] = machine.keys.size();
    dump["cells"] = Hex(d.cells.data(), d.cells.size());
    dump["dac"] = Hex(d.dac.data(), d.dac.size());
    dump["font"] = Hex(d.font.data(), d.font.size());
    nlohmann::ordered_json& text = dump["text"] = nlohmann::ordered_json::array();
    for (int r = 0; r < SCREEN_ROWS; ++r) text.push_back(RowText(d, r));
    return dump.dump() + "\n";
}

bool WriteScreenshot(const Machine& machine, const std::string& path, int scale, std::string* error) {
    std::vector<uint32_t> pixels;
    RenderDevice(machine.device, pixels);
    return WritePng(path, pixels.data(), FrameWidth(machine.device.cellWidth), FRAME_HEIGHT, scale, scale,
                    error);
}

}  // namespace app
