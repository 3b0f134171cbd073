// Idle frames: the director skips drawing while nothing drawn has changed, and a frame
// drawn after any kind of change is exactly the frame a director that never skips draws,
// so the screen is never left stale.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::PixelTest;
using testing::ResourceFolder;

// Packed as ARGB with alpha in the top byte, the layout the picture helpers fill their surfaces
// with.
constexpr Uint32 kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kWhite = 0xffffffff;

// Copies the pixels out, so that a later draw into the same surface cannot change an earlier
// snapshot. It assumes four bytes per pixel and takes whole rows by pitch, including padding if a
// row has some.
std::vector<Uint32> pixelsOf(SDL_Surface* s) {
    SDL_LockSurface(s);
    const auto* p = static_cast<const Uint32*>(s->pixels);
    std::vector<Uint32> out(p, p + static_cast<size_t>(s->h) * (s->pitch / 4));
    SDL_UnlockSurface(s);
    return out;
}

// A screen with one of each drawn kind, overlapping so that order and tint show.
class IdleFrameTest : public PixelTest {
protected:
    // The base class has already started the director and the scene, and the resource folder
    // exists before this body runs. Pictures must be written before the sprites that name them are
    // created.
    IdleFrameTest() {
        files.writeQuadrantPng("quads.png", 20, 20, kRed, kGreen, kBlue, kWhite);
        // The quadrants are 4 by 2 pixels, so the left 4 by 4 frame is red over blue and the right
        // one green over white. Switching frames is therefore visible.
        files.writeQuadrantPng("plist/two/two.png", 8, 4, kRed, kGreen, kBlue, kWhite);
        files.writePlist("plist/two/two.plist", "two.png", 8, 4,
                         {{"left01.png", 0, 0, 4, 4}, {"left02.png", 4, 0, 4, 4}});
        // Has to come before the sprite below that is created by frame name.
        director.getSpriteFrameCache().addSpriteFramesWithFile("plist/two/two.plist");

        backdrop = LayerColor::create(Color4B(40, 40, 90, 255), 600, 400);
        backdrop->setPosition(100, 100);
        scene->addChild(backdrop, -1);

        picture = Sprite::create("quads.png");
        // The output has one pixel per 10 design points, so at scale 10 each picture pixel covers
        // about one output pixel.
        picture->setScale(10.0f);
        picture->setPosition(960, 540);
        scene->addChild(picture, 1);

        // As a child of the scaled picture it follows the parent's transform, so changes to the
        // parent also test that descendants are redrawn.
        child = Sprite::create("quads.png");
        child->setPosition(0, 0);
        picture->addChild(child, 1);

        framed = Sprite::createWithSpriteFrameName("left01.png");
        framed->setScale(20.0f);
        framed->setPosition(1500, 300);
        scene->addChild(framed, 2);

        text = Label::createWithSystemFont("Velmora", "Arial", 60);
        text->setPosition(400, 900);
        scene->addChild(text, 3);

        bar = ProgressTimer::create(Sprite::create("quads.png"));
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        // Half full leaves room for change: at 100 percent, moving the midpoint to the other side
        // would show no difference.
        bar->setPercentage(50);
        bar->setScale(10.0f);
        bar->setPosition(400, 300);
        scene->addChild(bar, 4);
    }

    // What the screen shows after a frame with skipping on, then with skipping off.
    void expectFrameMatchesAFullDraw(const std::function<void()>& change, bool expectDrawn = true) {
        // The first call brings the screen up to date and the second must then be skipped. Without
        // this settled state, a draw after the change could be due to something older.
        director.render();
        ASSERT_FALSE(director.render()) << "an unchanged screen is drawn again";
        const std::vector<Uint32> before = pixelsOf(renderer->surface());
        change();
        EXPECT_EQ(director.render(), expectDrawn);
        const std::vector<Uint32> shown = pixelsOf(renderer->surface());
        // With skipping off, the next render draws the unchanged scene in full, which gives the
        // reference picture. The setting stays off afterwards, so the helper is meant for one use
        // per test.
        director.setSkipUnchangedFrames(false);
        director.render();
        const std::vector<Uint32> full = pixelsOf(renderer->surface());
        // Guards the check below: if the change altered no pixel, a stale screen would also equal
        // the full draw and the test would prove nothing.
        EXPECT_NE(full, before) << "the change should be visible in this screen";
        EXPECT_TRUE(shown == full) << "the screen shown after the change is stale";
    }

public:
    // The change table reaches into the screen.
    using PixelTest::director;
    using PixelTest::scene;
    ResourceFolder files;
    // These pointers keep the nodes alive even after a change has taken them out of the scene.
    std::shared_ptr<LayerColor> backdrop;
    std::shared_ptr<Sprite> picture, child, framed;
    std::shared_ptr<Label> text;
    std::shared_ptr<ProgressTimer> bar;
};

// The name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
struct Change {
    std::string name;
    std::function<void(IdleFrameTest&)> apply;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class EveryChange : public IdleFrameTest, public ::testing::WithParamInterface<Change> {};

TEST_P(EveryChange, IsDrawnAsAFullDrawWouldDrawIt) {
    expectFrameMatchesAFullDraw([this] { GetParam().apply(*this); });
}

// Advances the director without rendering, so that the single render in the check has to pick up
// everything the ticks changed.
void stepFor(Director& director, int ticks) {
    for (int i = 0; i < ticks; ++i) director.step(testing::kFrame);
}

const Change kChanges[] = {
    {"moved", [](IdleFrameTest& t) { t.picture->setPosition(700, 500); }},
    {"moved_x_only", [](IdleFrameTest& t) { t.picture->setPositionX(1200); }},
    {"anchor", [](IdleFrameTest& t) { t.picture->setAnchorPoint({0, 0}); }},
    {"content_size", [](IdleFrameTest& t) { t.backdrop->setContentSize({900, 600}); }},
    {"scaled", [](IdleFrameTest& t) { t.picture->setScale(5.0f); }},
    {"scaled_y_only", [](IdleFrameTest& t) { t.picture->setScaleY(-10.0f); }},
    {"rotated", [](IdleFrameTest& t) { t.picture->setRotation(90); }},
    {"hidden", [](IdleFrameTest& t) { t.picture->setVisible(false); }},
    {"faded", [](IdleFrameTest& t) { t.picture->setOpacity(90); }},
    {"tinted", [](IdleFrameTest& t) { t.picture->setColor({255, 0, 0}); }},
    {"parent_faded", [](IdleFrameTest& t) { t.scene->setOpacity(128); }},
    {"z_order", [](IdleFrameTest& t) { t.backdrop->setLocalZOrder(10); }},
    {"child_added", [](IdleFrameTest& t) { t.scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 300, 300)); }},
    {"child_removed", [](IdleFrameTest& t) { t.picture->removeChild(t.child.get()); }},
    {"removed_from_parent", [](IdleFrameTest& t) { t.framed->removeFromParent(); }},
    {"all_children_removed", [](IdleFrameTest& t) { t.picture->removeAllChildren(); }},
    {"sprite_frame", [](IdleFrameTest& t) { t.framed->setSpriteFrame("left02.png"); }},
    {"sprite_picture", [](IdleFrameTest& t) { t.framed->setTexture("quads.png"); }},
    {"flipped_x", [](IdleFrameTest& t) { t.picture->setFlippedX(true); }},
    {"flipped_y", [](IdleFrameTest& t) { t.picture->setFlippedY(true); }},
    {"label_text", [](IdleFrameTest& t) { t.text->setString("Hub"); }},
    {"label_colour", [](IdleFrameTest& t) { t.text->setTextColor(Color4B(255, 0, 0, 255)); }},
    {"label_outline", [](IdleFrameTest& t) { t.text->enableOutline(Color4B(0, 255, 0, 255), 3); }},
    {"label_size", [](IdleFrameTest& t) { t.text->setFontSize(90); }},
    {"progress", [](IdleFrameTest& t) { t.bar->setPercentage(100); }},
    {"progress_midpoint", [](IdleFrameTest& t) { t.bar->setMidpoint({1, 0.5f}); }},
    {"progress_type", [](IdleFrameTest& t) { t.bar->setType(ProgressTimer::Type::Radial); }},
    {"layer_colour", [](IdleFrameTest& t) { t.backdrop->setColor4B(Color4B(255, 255, 0, 255)); }},
    {"clear_colour", [](IdleFrameTest& t) { t.director.setClearColor(Color4B(0, 0, 255, 255)); }},
    {"frame_size", [](IdleFrameTest& t) { t.director.setFrameSize(96, 54); }},
    {"move_action", [](IdleFrameTest& t) {
         // The move lasts 0.1 s, or six ticks, so three ticks leave it in mid-course and the check
         // sees a moving sprite.
         t.picture->runAction(MoveBy::create(0.1f, {300, 0}));
         stepFor(t.director, 3);
     }},
    {"tint_action", [](IdleFrameTest& t) {
         // The tint lasts three ticks, and five carry it past its end, so the final colour has to
         // reach the screen.
         t.picture->runAction(TintTo::create(0.05f, {0, 0, 255}));
         stepFor(t.director, 5);
     }},
    {"animation", [](IdleFrameTest& t) {
         // Two ticks are about 0.033 s, longer than the 0.02 s given for a frame, so the second
         // picture is due.
         t.framed->runAction(Animate::create(Animation::fromNumberedFrames("left", 2, 0.02f, false)));
         stepFor(t.director, 2);
     }},
    {"blink", [](IdleFrameTest& t) {
         // Ten ticks are about 0.17 s, within the first of two blinks in one second. The count
         // matters: if the sprite were showing at that moment, the screen would equal the earlier
         // one and the check would fail.
         t.picture->runAction(Blink::create(1.0f, 2));
         stepFor(t.director, 10);
     }},
    {"progress_action", [](IdleFrameTest& t) {
         t.bar->runAction(ProgressTo::create(0.05f, 0));
         stepFor(t.director, 5);
     }},
    {"scene_replaced", [](IdleFrameTest& t) {
         auto next = Scene::create();
         next->addChild(LayerColor::create(Color4B(200, 0, 0, 255)));
         // The tick after this call lets the new scene take over before the check renders.
         t.director.replaceScene(next);
         stepFor(t.director, 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, EveryChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

TEST_F(IdleFrameTest, NothingThatLeavesTheScreenAsItIsDrawsAFrame) {
    director.render();
    const long long drawn = director.getFramesDrawn();
    // Ticks with timers and waits that change nothing drawn, and setters given the
    // values the nodes already have.
    int calls = 0;
    // An interval of 0 means a call on every tick, which the count of 30 after the loop confirms.
    // The delay started below lasts 60 ticks, so it is still running when the loop ends.
    picture->schedule([&calls](float) { ++calls; }, 0.0f, "count");
    picture->runAction(DelayTime::create(1.0f));
    for (int i = 0; i < 30; ++i) {
        director.step(testing::kFrame);
        // Each value from here on equals what the node or director already has. A setter that
        // marked the screen as changed without comparing would make the render below draw.
        picture->setPosition(picture->getPosition());
        picture->setScale(10.0f);
        picture->setVisible(true);
        text->setString("Velmora");
        bar->setPercentage(50);
        framed->setSpriteFrame("left01.png");
        director.setClearColor(Color4B(0, 0, 0, 255));
        EXPECT_FALSE(director.render()) << "tick " << i;
    }
    // Shows that the ticks really ran their timers, so the skipped frames were not due to a
    // director standing still.
    EXPECT_EQ(calls, 30);
    EXPECT_EQ(director.getFramesDrawn(), drawn);
    // A running turn keeps every frame drawn.
    picture->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    // The sprite turns 6 degrees per tick, so each of these frames differs from the last and must
    // be drawn.
    for (int i = 0; i < 5; ++i) {
        director.step(testing::kFrame);
        EXPECT_TRUE(director.render()) << "tick " << i;
    }
}

TEST_F(IdleFrameTest, AScreenshotOfAnIdleScreenIsStillDrawnAndSaved) {
    director.render();
    ASSERT_FALSE(director.render());
    const long long drawn = director.getFramesDrawn();
    const auto path = files.path() / "idle.png";
    ASSERT_TRUE(director.saveScreenshot(path.string()));
    // Exactly one more frame is counted, although a plain render was skipped just before: the
    // screenshot draws for itself and does not rely on the idle check.
    EXPECT_EQ(director.getFramesDrawn(), drawn + 1);
    SDL_Surface* shot = loadPng(path.string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, kWidth);
    SDL_FreeSurface(shot);
}

TEST_F(IdleFrameTest, ALostPictureIsDrawnAgainThoughTheSceneIsUnchanged) {
    director.render();
    ASSERT_FALSE(director.render());
    // What a window's expose does: the shown pixels are gone.
    SDL_FillRect(renderer->surface(), nullptr, 0);
    // The scene has not changed, so this mark is the only sign that a draw is needed. Without it
    // the render would be skipped and the wiped surface would stay on show.
    renderer->markOutputDamaged();
    EXPECT_TRUE(director.render());
    const std::vector<Uint32> redrawn = pixelsOf(renderer->surface());
    director.setSkipUnchangedFrames(false);
    director.render();
    EXPECT_TRUE(redrawn == pixelsOf(renderer->surface()));
    // Skipping is switched back on after a full draw, and the next render must be idle again: the
    // damage mark may not outlive the frame that repaired it.
    director.setSkipUnchangedFrames(true);
    EXPECT_FALSE(director.render()) << "the damage is repaired by one frame";
}

}  // namespace
}  // namespace velmora
