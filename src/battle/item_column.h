#pragma once
// The column of effects in force at the right edge: one icon and shrinking ring per kind,
// in the order the effects started. A new entry takes its place at the next refresh; an
// ended one leaves at once and the entries after it close up at the next refresh.
#include <array>
#include <vector>

#include "model/rules.h"

namespace velmora::battle {

// What the column asks of the screen for one kind's icon and ring.
class ItemColumnView {
public:
    virtual ~ItemColumnView() = default;
    virtual void makeEntry(int kind) = 0;  // icon and ring timer, out of sight at (-50, -50)
    virtual void placeEntry(int kind, double x, double y, int percent) = 0;
    virtual void dropEntry(int kind) = 0;
};

struct ColumnEntry {
    bool shown = false;
    int listPos = 0;
    double pMinY = 0;
};

class ItemColumn {
public:
    static constexpr double kTopOffset = 100;
    static constexpr double kRightMargin = 10;
    static constexpr double kRowSpacing = 1.3;
    static constexpr double kFullSeconds = 8;  // the ring always measures against this

    // ringSize: the ring picture's unscaled size.
    ItemColumn(Size2 screen, Size2 ringSize);

    void refresh(const std::vector<PropEntry>& good, const std::vector<PropEntry>& bad, ItemColumnView& view);

    const std::vector<int>& order() const { return order_; }
    const ColumnEntry& entry(int kind) const { return entries_.at(kind); }

private:
    void refreshKind(const PropEntry& effect, ItemColumnView& view);

    Size2 screen_;
    Size2 ring_;
    std::vector<int> order_;  // kinds now in the column, top first
    std::array<ColumnEntry, IK_MAX + 1> entries_{};
};

}  // namespace velmora::battle
