/*
 * Turns battle figures into display text and whole percents. Fractions are cut through getIntPart,
 * so a figure never reads higher than it is.
 */
#include "battle/battle_texts.h"

#include <cmath>
#include <cstdio>

#include "model/int_part.h"

namespace velmora::battle {

namespace {
constexpr double kThousand = 1000;
constexpr double kHundred = 100;
const char* const kProgressLead = "外星人:";
}  // namespace

std::string goldCounterText(double gold) {
    char text[48];
    if (gold < kThousand) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(getIntPart(gold)));
    } else {
        const int thousands = static_cast<int>(getIntPart(gold / kThousand));
        // Only what the whole thousands leave over is divided: 1050 leaves 50, which gives 0
        // hundreds and "1.0 k".
        const int hundreds = static_cast<int>(getIntPart((gold - thousands * kThousand) / kHundred));
        std::snprintf(text, sizeof text, "%d.%d k", thousands, hundreds);
    }
    return text;
}

std::string progressText(int shownProcess, bool rush) {
    std::string text = kProgressLead;
    if (!rush) text += ' ';
    text += std::to_string(shownProcess);
    text += '%';
    return text;
}

int processPercent(double lifeLeft, double lifeSum) {
    // Without any life to share out, 0 avoids the division; BattleLoop takes a shown 0 as the win
    // at its next tick.
    if (lifeSum <= 0) return 0;
    // Multiplied first: whole life figures then divide exactly (58 of 200 is 29, not 28.999...).
    return static_cast<int>(getIntPart(lifeLeft * 100 / lifeSum));
}

}  // namespace velmora::battle
