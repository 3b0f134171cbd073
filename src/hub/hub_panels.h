#pragma once
// What the main screen needs of the two panels that other parts of the hub draw: the side
// bar (child 206) and the accrued-gold panel. MainLayer talks to them only through these
// interfaces, so the full panels replace the placeholders without changing MainLayer
// beyond the line that makes them (see hub/README.md).
#include "engine/geometry.h"
#include "engine/node.h"

namespace velmora::hub {

// The bar of four entries (0 settings, 1 feedback, 2 about, 3 sign-in) that slides up from
// the bottom edge.
class SideBarPanel : public Node {
public:
    // Highlights entry n (0 to 3) and clears the others; other values change nothing.
    virtual void setSelected(int n) = 0;
    virtual int getSelected() const = 0;
    // Slides the bar in / out (one tagged move at a time).
    virtual void showSideBar() = 0;
    virtual void hideSideBar() = 0;
    virtual float getSideBarWidth() const = 0;
};

// The panel at the right edge that shows the gold gathered by itself.
class AccruedGoldPanel : public Node {
public:
    // The focus frame on or off.
    virtual void setFocus(bool focused) = 0;
    virtual bool hasFocus() const = 0;
    // The panel's background in the main screen's space, for the touch test.
    virtual Rect getBoundSize() const = 0;
};

}  // namespace velmora::hub
