// The --keys list parser on any text.
#include <cstdint>
#include <string>
#include <vector>

#include "app/keylist.h"
#include "pc/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<pc::KeyEvent> keys;
    std::string error;
    const std::string list(reinterpret_cast<const char*>(data), size);
    if (!app::ParseKeyList(list, keys, error) && error.empty()) __builtin_trap();
    return 0;
}
