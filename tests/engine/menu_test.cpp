// Menus of sprite items: a tap that goes down and comes up on an item activates it, the
// item shows its selected picture meanwhile, and the menu swallows the touches it takes.
#include <gtest/gtest.h>

#include "engine/event_listener.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;
using testing::ResourceFolder;

// The tests drive one 200x100 item with three pictures, held in a menu at z 1 of the fixture's
// scene. Touches enter through the director's dispatch, not by calls on the item, so the whole
// path from touch to menu to item to callback is under test. The callback raises a counter that
// runs on through a test, so an expected value covers the taps made so far.
class MenuTest : public EngineTest {
protected:
    MenuTest() {
        files.writePng("normal.png", 200, 100, 0xff0000ff);
        files.writePng("selected.png", 200, 100, 0xffff0000);
        files.writePng("disabled.png", 200, 100, 0xff808080);
        // The callback reaches the counter through a bare this, so it must not run after the
        // fixture is gone.
        item = MenuItemSprite::create(Sprite::create("normal.png"), Sprite::create("selected.png"),
                                      Sprite::create("disabled.png"), [this](MenuItem*) { ++activations; });
        item->setPosition(500, 300);  // covers 400..600 x 250..350
        menu = Menu::create({item});
        scene->addChild(menu, 1);
    }
    // A Moved to the up point is sent even when it equals the down point, so the menu sees a slide
    // before the finger lifts.
    void tap(Vec2 down, Vec2 up) {
        director.dispatchTouch(TouchPhase::Began, 0, down);
        director.dispatchTouch(TouchPhase::Moved, 0, up);
        director.dispatchTouch(TouchPhase::Ended, 0, up);
    }

    ResourceFolder files;
    std::shared_ptr<MenuItemSprite> item;
    std::shared_ptr<Menu> menu;
    int activations = 0;
};

TEST_F(MenuTest, ATapOnTheItemActivatesIt) {
    EXPECT_EQ(item->getContentSize(), Size(200, 100));
    tap({450, 280}, {455, 285});
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, ATapBesideTheItemOrOneThatSlidesOffDoesNothing) {
    tap({350, 300}, {350, 300});
    EXPECT_EQ(activations, 0);
    // Goes down inside the item and lifts at x 800, beyond its right edge at 600.
    tap({500, 300}, {800, 300});
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, TheSelectedPictureShowsWhileTheFingerIsOnTheItem) {
    director.dispatchTouch(TouchPhase::Began, 0, {500, 300});
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    director.dispatchTouch(TouchPhase::Moved, 0, {900, 300});
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    // Coming back selects the item again: sliding off doesn't end the touch, so lifting here still
    // counts as one activation.
    director.dispatchTouch(TouchPhase::Moved, 0, {501, 301});
    director.dispatchTouch(TouchPhase::Ended, 0, {501, 301});
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, ADisabledItemOrMenuIgnoresTaps) {
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    tap({500, 300}, {500, 300});
    EXPECT_EQ(activations, 0);
    // The item is enabled again first, so that the second zero can only come from the disabled
    // menu.
    item->setEnabled(true);
    menu->setEnabled(false);
    tap({500, 300}, {500, 300});
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, TheMenuSwallowsTheTouchesItTakesAndLetsOthersThrough) {
    auto below = Node::create();
    scene->addChild(below, 0);
    auto listener = std::make_shared<TouchListener>();
    int belowHeard = 0;
    // Returning true claims the touch, so the node below would take it if the menu, one z higher,
    // didn't get it first.
    listener->onTouchBegan = [&](const Touch&) {
        ++belowHeard;
        return true;
    };
    below->addEventListener(listener);
    tap({500, 300}, {500, 300});
    EXPECT_EQ(belowHeard, 0);
    tap({1500, 900}, {1500, 900});
    EXPECT_EQ(belowHeard, 1);
}

TEST_F(MenuTest, AHiddenItemIsNotHitAndItemsFollowTheMenusPlace) {
    item->setVisible(false);
    tap({500, 300}, {500, 300});
    EXPECT_EQ(activations, 0);
    item->setVisible(true);
    // The item keeps its place inside the menu and now covers 1400..1600 in x, which leaves
    // nothing to hit at 500.
    menu->setPosition(1000, 0);
    tap({500, 300}, {500, 300});
    EXPECT_EQ(activations, 0);
    tap({1500, 300}, {1500, 300});
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuFromItsCallback) {
    // Drops both the scene's and the fixture's reference to the menu while the menu is still
    // handling the touch. The fixture keeps the item, and with it the running callback.
    item->setCallback([this](MenuItem*) {
        ++activations;
        menu->removeFromParent();
        menu.reset();
    });
    tap({500, 300}, {500, 300});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace velmora
