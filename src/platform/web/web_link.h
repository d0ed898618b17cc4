// The page's address follows the reader: the keys the magazine was given,
// written as a --keys list with runs collapsed ("n,Down*3,Enter"), so that
// opening the address types them ahead and shows the same screen.
#pragma once

#include <string>
#include <vector>

#include "pc/keys.h"

namespace platform {

struct KeyLink {
    std::vector<std::string> items;  // one --keys item a key, in order
};

// The --keys item that types this key ("Down", "Shift+F6", "comma", "y");
// empty for a key no item types.
std::string KeyListItem(const pc::KeyEvent& key);

void AddToLink(KeyLink& link, const pc::KeyEvent& key);

// The list, runs of one key as "Down*5".
std::string LinkText(const KeyLink& link);

}  // namespace platform
