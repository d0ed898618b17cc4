/*
 * Looks up, chooses and lists rows of the platform table its callers pass in. The pointers
 * returned point into that table, so it must outlive them.
 */
#include "app/platforms.h"

#include <algorithm>
#include <vector>

#include "app/quote.h"

namespace app {

const Platform* FindPlatform(Platforms platforms, const std::string& name) {
    for (const Platform& p : platforms)
        if (name == p.name) return &p;
    return nullptr;
}

const Platform* ChoosePlatform(Platforms platforms, const std::string& name, std::string& error) {
    // A platform asked for by name is returned without asking whether it can start.
    if (!name.empty()) {
        const Platform* named = FindPlatform(platforms, name);
        if (!named) error = "glimmox: this build has no platform named " + name;
        return named;
    }
    std::vector<std::string> wanted;
    for (const Platform& p : platforms) {
        // A row without a presenter is never the default, and a null available counts as unable to
        // start.
        if (!p.presenter) continue;
        if (p.presenter->available && p.presenter->available()) return &p;
        wanted.push_back(std::string(p.name) + " needs " + p.needs);
    }
    error = "glimmox: nowhere to show the magazine (" + Joined(wanted, "; ") +
            "); to run it without a screen use --display=headless";
    return nullptr;
}

std::string PlatformNames(Platforms platforms) {
    std::vector<std::string> names;
    for (const Platform& p : platforms) names.push_back(p.name);
    return Joined(names, " or ");
}

std::string PlatformsHelp(Platforms platforms) {
    std::string out;
    std::vector<std::string> shown;
    for (const Platform& p : platforms) {
        std::string line = std::string(27, ' ') + p.name;
        // Keeps at least one blank before needs: an 8-letter name makes 35 characters, padded to
        // 37; a 12-letter one makes 39, padded to 40.
        line.resize(std::max<std::size_t>(line.size() + 1, 37), ' ');
        out += line + p.needs + "\n";
        if (p.presenter) shown.push_back(p.name);
    }
    return out + std::string(25, ' ') + "default: the first of " + Joined(shown, " and ") +
           " that can start\n";
}

}  // namespace app
