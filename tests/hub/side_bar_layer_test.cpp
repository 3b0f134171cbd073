// The side bar: built out of view, slid in and out in 0.5 s as one move at a time, the
// highlighted entry in its selected icon and gold label, and a tap on an entry handing its
// index to the main screen.
#include <vector>

#include "engine/label.h"
#include "engine/menu_item_sprite.h"
#include "hub/side_bar_layer.h"
#include "side_screens_stage.h"

namespace velmora::testing {
namespace {

using hub::SideBarLayer;

class SideBarLayerTest : public SideScreensStage {
protected:
    std::shared_ptr<SideBarLayer> bar = show(SideBarLayer::create([this](int n) { tapped.push_back(n); }));
    std::vector<int> tapped;
    bool moving() const { return bar->getActionByTag(SideBarLayer::kMoveTag) != nullptr; }
};

TEST_F(SideBarLayerTest, BuiltJustBelowTheScreenSlidesInAndOutInHalfASecond) {
    const float height = bar->getContentSize().height;
    ASSERT_GT(height, 0);
    EXPECT_FLOAT_EQ(bar->getPositionY(), -height) << "top edge on the bottom edge";
    EXPECT_FLOAT_EQ(bar->getSideBarWidth(), bar->getContentSize().width);

    bar->showSideBar();
    env_.advance(0.25);
    EXPECT_GT(bar->getPositionY(), -height);
    EXPECT_LT(bar->getPositionY(), 0);
    env_.advance(0.26);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 0) << "bottom edge on the bottom edge";

    // Hidden halfway out, then shown again: the new move stops the old one.
    bar->hideSideBar();
    env_.advance(0.2);
    const float halfway = bar->getPositionY();
    EXPECT_LT(halfway, 0);
    bar->showSideBar();
    env_.advance(0.25);
    EXPECT_GT(bar->getPositionY(), halfway) << "only the new move runs";
    env_.advance(0.26);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 0);
    bar->hideSideBar();
    env_.advance(0.51);
    EXPECT_FLOAT_EQ(bar->getPositionY(), -height);
    EXPECT_FALSE(moving());
}

TEST_F(SideBarLayerTest, TheHighlightedEntryShowsItsSelectedIconAndAGoldLabel) {
    const char* texts[] = {"设置", "反馈", "关于", "签到"};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(bar->label(n)->getString(), texts[n]);
    for (int selected : {0, 3, 1, 2}) {
        if (selected != 0 || bar->getSelected() != 0) bar->setSelected(selected);
        EXPECT_EQ(bar->getSelected(), selected);
        for (int n = 0; n < 4; ++n) {
            const bool on = n == selected;
            EXPECT_EQ(bar->showsSelectedIcon(n), on) << selected << " " << n;
            EXPECT_EQ(bar->label(n)->getTextColor(), on ? SideBarLayer::kSelectedLabel : SideBarLayer::kPlainLabel)
                << selected << " " << n;
        }
    }
    bar->setSelected(4);
    bar->setSelected(-1);
    EXPECT_EQ(bar->getSelected(), 2) << "no such entry: nothing changes";
}

TEST_F(SideBarLayerTest, ATapOnAnEntryHandsItsIndexOn) {
    bar->showSideBar();
    env_.advance(0.51);
    for (int n : {2, 0, 3, 1}) tap(bar->entryCentre(n));
    EXPECT_EQ(tapped, (std::vector<int>{2, 0, 3, 1}));
    // A tap leaves the highlight alone: moving it is the main screen's work.
    EXPECT_EQ(bar->getSelected(), 0);
}

}  // namespace
}  // namespace velmora::testing
