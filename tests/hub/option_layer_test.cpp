// The settings screen: two switches by remote and by touch, each stored in the profile and
// applied at once (the track stops and starts; effects fall silent), kept across a restart.
#include "engine/label.h"
#include "engine/menu_item_sprite.h"
#include "hub/option_layer.h"
#include "model/process_state.h"
#include "side_screens_stage.h"
#include "sound/sound_effects.h"

namespace velmora::testing {
namespace {

using hub::MUSIC_BG_MENU;
using hub::OptionLayer;
using hub::SOUNT_EFFECT_MENU;

// Fixture for the settings screen. The layer is not built in the fixture itself, because a test
// may need to restart the stage first and open the screen on what was stored.
class OptionLayerTest : public SideScreensStage {
protected:
    // The callback captures this and counts in a member, so a test can tell how often Back was
    // reported while the layer itself stays in the test's hands.
    std::shared_ptr<OptionLayer> open() {
        return show(OptionLayer::create([this] { ++backs; }));
    }
    // Probes the effects switch by really firing a shot sound. The recorded list grows with each
    // effect heard, so the size is compared with the one taken just before and not with a fixed
    // number.
    bool effectHeard() {
        const size_t before = env_.audio().effectsPlayed().size();
        sound::shot();
        return env_.audio().effectsPlayed().size() > before;
    }
    int backs = 0;
};

TEST_F(OptionLayerTest, OpensOnTheMusicRowWithTheSwitchesAsStored) {
    auto options = open();
    EXPECT_EQ(options->focus(), OptionLayer::Focus::OPTION_LAYER_MUSIC);
    EXPECT_EQ(options->rowLabel(MUSIC_BG_MENU)->getTextColor(), OptionLayer::kFocusedLabel);
    EXPECT_EQ(options->rowLabel(SOUNT_EFFECT_MENU)->getTextColor(), OptionLayer::kPlainLabel);
    EXPECT_TRUE(options->switchShowsOn(MUSIC_BG_MENU));
    EXPECT_TRUE(options->switchShowsOn(SOUNT_EFFECT_MENU));
    // shared_from_this turns the parent pointer into a shared pointer, so both sides compare as
    // the same node: the switches hang in the menu tagged LAYER_MENU.
    EXPECT_EQ(options->getChildByTag(hub::LAYER_MENU), options->switchItem(MUSIC_BG_MENU)->getParent()->shared_from_this());
    // The frame, for the main screen's touch test, lies on the screen's centre.
    EXPECT_TRUE(options->getBoundSize().containsPoint(Vec2(960, 540)));
}

TEST_F(OptionLayerTest, CentreTurnsTheMusicOffAndOnAtOnceAndStoresIt) {
    ASSERT_TRUE(env_.audio().musicPlaying());
    auto options = open();
    key(KeyCode::Center);
    EXPECT_FALSE(music_swich);
    EXPECT_FALSE(env_.audio().musicPlaying()) << "the track stops at once";
    // The fallback passed is the opposite of the expected value, here and below, so a switch that
    // was not written to the store fails the check.
    EXPECT_FALSE(env_.store().getBool("music_swich", true));
    EXPECT_FALSE(options->switchShowsOn(MUSIC_BG_MENU));
    key(KeyCode::Center);
    EXPECT_TRUE(music_swich);
    EXPECT_TRUE(env_.audio().musicPlaying());
    EXPECT_TRUE(env_.store().getBool("music_swich", false));
    EXPECT_TRUE(options->switchShowsOn(MUSIC_BG_MENU));
    EXPECT_TRUE(heard_.empty()) << "the screen below heard a key";
}

TEST_F(OptionLayerTest, DownThenCentreSilencesTheEffectsFromTheNextOneOn) {
    auto options = open();
    // Shows that the probe hears effects while the switch is on; without this the silence checked
    // further down would prove nothing.
    ASSERT_TRUE(effectHeard());
    key(KeyCode::Down);
    EXPECT_EQ(options->focus(), OptionLayer::Focus::OPTION_LAYER_SOUND_EFFECTS);
    EXPECT_EQ(options->rowLabel(SOUNT_EFFECT_MENU)->getTextColor(), OptionLayer::kFocusedLabel);
    EXPECT_EQ(options->rowLabel(MUSIC_BG_MENU)->getTextColor(), OptionLayer::kPlainLabel);
    key(KeyCode::Center);
    EXPECT_FALSE(sound_swich);
    EXPECT_FALSE(env_.store().getBool("sound_swich", true));
    EXPECT_FALSE(options->switchShowsOn(SOUNT_EFFECT_MENU));
    EXPECT_FALSE(effectHeard());
    EXPECT_TRUE(env_.audio().musicPlaying()) << "the music is the other switch";
    // Any arrow goes to the other row.
    for (KeyCode arrow : {KeyCode::Up, KeyCode::Left, KeyCode::Right}) {
        // With two rows, a changed focus means the other row. From the effects row, Up goes to
        // music, Left back to effects and Right to music again.
        const auto before = options->focus();
        key(arrow);
        EXPECT_NE(options->focus(), before);
    }
}

TEST_F(OptionLayerTest, ATapOnASwitchTogglesIt) {
    auto options = open();
    // The focus still rests on the music row here, so this also shows that a tap works on a row
    // without focus.
    tap(centreOf(*options->switchItem(SOUNT_EFFECT_MENU)));
    EXPECT_FALSE(sound_swich);
    EXPECT_FALSE(options->switchShowsOn(SOUNT_EFFECT_MENU));
    tap(centreOf(*options->switchItem(MUSIC_BG_MENU)));
    EXPECT_FALSE(music_swich);
    EXPECT_FALSE(env_.audio().musicPlaying());
    tap(centreOf(*options->switchItem(SOUNT_EFFECT_MENU)));
    EXPECT_TRUE(sound_swich);
    EXPECT_TRUE(effectHeard());
}

TEST_F(OptionLayerTest, BackReturnsFocusToTheMusicRowAndCallsBack) {
    auto options = open();
    key(KeyCode::Down);
    key(KeyCode::Back);
    EXPECT_EQ(backs, 1);
    // The callback here merely counts, so the layer is still held by the test and its focus can be
    // read after Back.
    EXPECT_EQ(options->focus(), OptionLayer::Focus::OPTION_LAYER_MUSIC);
    EXPECT_TRUE(heard_.empty());
}

TEST_F(OptionLayerTest, BothSwitchesOffSurviveARestart) {
    {
        // The inner scope drops the test's hold on the old screen before the restart.
        auto options = open();
        key(KeyCode::Center);
        key(KeyCode::Down);
        key(KeyCode::Center);
    }
    restart();
    EXPECT_FALSE(music_swich);
    EXPECT_FALSE(sound_swich);
    EXPECT_FALSE(env_.audio().musicPlaying()) << "the splash keeps the track off";
    EXPECT_FALSE(effectHeard());
    auto options = open();
    EXPECT_FALSE(options->switchShowsOn(MUSIC_BG_MENU));
    EXPECT_FALSE(options->switchShowsOn(SOUNT_EFFECT_MENU));
    // The fresh screen has its focus on the music row, so one Centre turns the stored off state to
    // on.
    key(KeyCode::Center);
    EXPECT_TRUE(env_.audio().musicPlaying());
}

}  // namespace
}  // namespace velmora::testing
