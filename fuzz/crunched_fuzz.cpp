// The crunched-screen decoder on any bytes and any start cell.
#include <cstdint>
#include <cstring>

#include "display/crunched.h"
#include "pc/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        pc::InitMachine(pc::HostOptions{});
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    // The first two bytes choose the start cell, anywhere on the screen or past it.
    const int start = (data[0] | (data[1] << 8)) % 2100;
    const size_t length = std::min<size_t>(size - 2, 65535);
    display::DrawCrunched(data + 2, static_cast<uint16_t>(length), start);
    return 0;
}
