// The --keys list: keys typed ahead, as the headless runs use them.
#pragma once

#include <string>
#include <vector>

#include "pc/keys.h"

namespace app {

// Parses a comma-separated key list ("Down*5,Enter,Shift+F6,q"). On failure
// returns false and sets error to a line naming the bad item.
bool ParseKeyList(const std::string& list, std::vector<pc::KeyEvent>& keys, std::string& error);

}  // namespace app
