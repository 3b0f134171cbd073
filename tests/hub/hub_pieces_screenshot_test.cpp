// Pictures of the accrued-gold panel (focused and not) with the clock, the stamina box in
// both variants and the collect dialog over the hub's background, written to the build
// tree's test_screenshots/ for a person to look at. The checks catch a panel or box that
// draws nothing where it should be.
#include <SDL2/SDL.h>

#include "platform/png_file.h"
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hub/accrued_gold_collect.h"
#include "hub/auto_add_gold_node.h"
#include "hub/phy_not_enough_dialog.h"
#include "hub/time_bar.h"
#include "hub_pieces_stage.h"
#include "model/process_state.h"

namespace velmora::hubtest {
namespace {

using hub::AutoAddGoldNode;
using hub::PhyNotEnoughDialog;

class HubPiecesPictures : public HubPiecesStage {
protected:
    HubPiecesPictures() : HubPiecesStage(true) {}

    // Saves the frame and reads it back; the colour at a design point (y up).
    SDL_Color shoot(const std::string& name, Vec2 probe) {
        EXPECT_TRUE(env_.saveScreenshot(name)) << name;
        SDL_Surface* loaded = loadPng(env_.screenshotPath(name).c_str());
        SDL_Color c{0, 0, 0, 0};
        if (!loaded) {
            ADD_FAILURE() << "no picture " << name;
            return c;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const int x = static_cast<int>(probe.x);
        const int y = rgba->h - 1 - static_cast<int>(probe.y);
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        c = {p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        return c;
    }
    static int brightness(SDL_Color c) { return c.r + c.g + c.b; }
};

TEST_F(HubPiecesPictures, PanelClockStaminaBoxAndCollectDialog) {
    globalData->setCurLevel(15);
    g_goldAddTime = env_.clock().nowSeconds() - 3600;
    g_goldGotCount = 100;
    auto panel = AutoAddGoldNode::create();
    stage_->addChild(panel, 5);
    stage_->addChild(hub::TimeBar::create(), 5);
    env_.advance(2.5);
    const Rect box = panel->getBoundSize();
    const Vec2 inside(box.getMidX(), box.getMinY() + box.size.height * 0.3f);
    const SDL_Color plain = shoot("hub_pieces_panel", inside);
    panel->setFocus(true);
    frame();
    const SDL_Color focused = shoot("hub_pieces_panel_focused", inside);
    EXPECT_NE(brightness(plain), brightness(focused)) << "the focus frame shows no difference";

    const Vec2 centre(960, 540);
    const SDL_Color before = shoot("hub_pieces_background", Vec2(300, 900));
    globalData->savePlayerGold(5000);
    auto enough = PhyNotEnoughDialog::createForProfile(*globalData, {});
    stage_->addChild(enough, 7);
    frame();
    const SDL_Color dimmed = shoot("hub_pieces_stamina_box", Vec2(300, 900));
    EXPECT_LT(brightness(dimmed), brightness(before)) << "the box does not darken the hub";
    enough->removeFromParent();
    globalData->savePlayerGold(60);
    auto shortBox = PhyNotEnoughDialog::createForProfile(*globalData, {});
    stage_->addChild(shortBox, 7);
    frame();
    shoot("hub_pieces_stamina_box_gold_short", centre);
    shortBox->removeFromParent();

    auto collect = hub::AccruedGoldCollect::createDialog(static_cast<int>(g_goldGotCount), [] {});
    stage_->addChild(collect, 7);
    frame();
    shoot("hub_pieces_collect_dialog", centre);
}

}  // namespace
}  // namespace velmora::hubtest
