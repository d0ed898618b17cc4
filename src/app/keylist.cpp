#include "app/keylist.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/quote.h"

namespace app {
using namespace pc;

constexpr int MAX_REPEAT = 1000000;
// Keys are typed ahead one by one: the total is bounded so that repeat
// counts cannot take the memory (about 30 MB at most).
constexpr std::size_t MAX_KEYS = 10000000;

bool ParseKeyList(const std::string& list, std::vector<KeyEvent>& keys, std::string& error) {
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        const std::string original = item;
        start = end + 1;
        if (item.empty()) {
            if (end == list.size() && list.empty()) break;
            error = "--keys: empty item in '" + QuotedForMessage(list) + "'";
            return false;
        }
        int repeat = 1;
        const std::size_t star = item.rfind('*');
        if (star != std::string::npos && star > 0 && star + 1 < item.size() &&
            std::all_of(item.begin() + static_cast<long>(star) + 1, item.end(), ::isdigit)) {
            repeat = item.size() - star - 1 > 7 ? MAX_REPEAT + 1 : std::stoi(item.substr(star + 1));
            item.resize(star);
        }
        unsigned modifiers = MOD_NONE;
        for (bool more = true; more && item.size() > 1;) {
            std::string lower = item;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            more = false;
            for (auto [prefix, mod] :
                 {std::pair{"shift+", MOD_SHIFT}, {"ctrl+", MOD_CTRL}, {"alt+", MOD_ALT}}) {
                if (lower.rfind(prefix, 0) == 0 && item.size() > std::strlen(prefix)) {
                    modifiers |= mod;
                    item.erase(0, std::strlen(prefix));
                    more = true;
                }
            }
        }
        KeyEvent key;
        const std::optional<KeyId> id = KeyIdByName(item);
        const bool ok =
            item.size() == 1 ? CharacterKey(item[0], modifiers, key) : id && NamedKey(*id, modifiers, key);
        if (!ok) {
            error = "--keys: unknown key '" + QuotedForMessage(original) + "'";
            return false;
        }
        if (repeat < 1 || repeat > MAX_REPEAT) {
            error =
                "--keys: repeat count out of range (1 to 1000000) in '" + QuotedForMessage(original) + "'";
            return false;
        }
        if (keys.size() + static_cast<std::size_t>(repeat) > MAX_KEYS) {
            error = "--keys: more than " + std::to_string(MAX_KEYS) + " keys in all";
            return false;
        }
        keys.insert(keys.end(), static_cast<std::size_t>(repeat), key);
        if (end == list.size()) break;
    }
    return true;
}

}  // namespace app
