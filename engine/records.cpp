/*
 * Provides the process-lifetime storage behind keepText and newFixedStat, each a function-local
 * deque created on first use, and resets a BStat for preparation while carrying over the battle
 * set-up fields and alias.
 */
#include "engine/records.h"

#include <deque>

namespace {
// Deques never move their elements, so the pointers handed out stay valid.
std::deque<std::string>& keptTexts() {
    static std::deque<std::string> texts;
    return texts;
}
std::deque<BStat>& fixedStats() {
    static std::deque<BStat> stats;
    return stats;
}
}  // namespace

void clearForPreparation(BStat& stat) {
    BStat cleared{};
    cleared.patkPct = stat.patkPct;
    cleared.matkPct = stat.matkPct;
    cleared.hpWishUsed = stat.hpWishUsed;
    cleared.shieldWishUsed = stat.shieldWishUsed;
    cleared.firstHitDone = stat.firstHitDone;
    cleared.alias = stat.alias;
    stat = cleared;
}

const char* keepText(const std::string& text) {
    // Empty texts share the literal and add nothing to the deque.
    if (text.empty()) return "";
    keptTexts().push_back(text);
    return keptTexts().back().c_str();
}

BStat* newFixedStat() {
    fixedStats().push_back(BStat{});
    return &fixedStats().back();
}
