/*
 * Keeps the column in step with the effect lists in two passes: refresh first numbers and
 * positions the entries it already holds, then refreshKind makes, places or drops one entry per
 * record. An entry goes only when a record arrives with no time left; a kind merely absent from
 * both lists keeps its place.
 */
#include "battle/item_column.h"

#include <algorithm>

#include "model/int_part.h"

namespace velmora::battle {

ItemColumn::ItemColumn(Size2 screen, Size2 ringSize) : screen_(screen), ring_(ringSize) {
    for (ColumnEntry& e : entries_) e.pMinY = screen_.height - kTopOffset;
}

void ItemColumn::refresh(const std::vector<PropEntry>& good, const std::vector<PropEntry>& bad,
                         ItemColumnView& view) {
    // Number the entries as they stand now; entries made below wait for the next refresh.
    for (size_t i = 0; i < order_.size(); ++i) {
        ColumnEntry& e = entries_.at(order_[i]);
        e.listPos = static_cast<int>(i + 1);
        // With height 960 and a ring 50 high, rows lie 65 apart: the first at 795, the second at
        // 730.
        e.pMinY = screen_.height - kTopOffset - e.listPos * ring_.height * kRowSpacing;
    }
    for (const PropEntry& effect : bad) refreshKind(effect, view);
    for (const PropEntry& effect : good) refreshKind(effect, view);
}

void ItemColumn::refreshKind(const PropEntry& effect, ItemColumnView& view) {
    if (effect.iKind < 1 || effect.iKind > IK_MAX) return;
    ColumnEntry& e = entries_[effect.iKind];
    const bool inForce = effect.iDuration > 0;
    if (inForce && !e.shown) {
        view.makeEntry(effect.iKind);
        e.shown = true;
        order_.push_back(effect.iKind);
    } else if (inForce) {
        // With 6 seconds left this gives 75; above 8 seconds it passes 100.
        const int percent = static_cast<int>(getIntPart(effect.iDuration / kFullSeconds * 100));
        view.placeEntry(effect.iKind, screen_.width - kRightMargin - ring_.width / 2, e.pMinY, percent);
    } else if (e.shown) {
        order_.erase(std::remove(order_.begin(), order_.end(), effect.iKind), order_.end());
        view.dropEntry(effect.iKind);
        e.shown = false;
        e.listPos = 0;
        e.pMinY = screen_.height - kTopOffset;
    }
}

}  // namespace velmora::battle
