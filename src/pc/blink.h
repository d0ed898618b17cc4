// The VGA's blink rates: the cursor toggles every 8 frames of 70 Hz, the
// characters with attribute bit 7 every 16.
#pragma once

#include <cstdint>

namespace pc {

constexpr int64_t CURSOR_BLINK_NS = 8 * 1'000'000'000LL / 70;
constexpr int64_t CHARACTER_BLINK_NS = 16 * 1'000'000'000LL / 70;

// In its shown phase sinceNs after the blinking started.
constexpr bool BlinkShown(int64_t sinceNs, int64_t halfPeriodNs) {
    return (sinceNs / halfPeriodNs) % 2 == 0;
}

// The time since the start of the next phase turn after sinceNs.
constexpr int64_t NextBlinkTurn(int64_t sinceNs, int64_t halfPeriodNs) {
    return (sinceNs / halfPeriodNs + 1) * halfPeriodNs;
}

}  // namespace pc
