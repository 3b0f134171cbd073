// Headless pictures of the generic two-button box, the confirm box and the toast over the
// hub's background, written to the build tree's test_screenshots/ for a person to look at.
// The checks here catch a box that draws nothing or fails to darken the screen.
#include <SDL2/SDL.h>

#include "platform/png_file.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "dialog_stage.h"
#include "dialogs/dialog_constants.h"
#include "dialogs/dialog_layer.h"
#include "dialogs/dialog_ok_cancel_layer.h"
#include "dialogs/toast.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "model/rules.h"

namespace velmora::testing {
namespace {

GameTestEnv::Options withPixels() {
    GameTestEnv::Options options;
    options.drawPixels = true;
    return options;
}

struct Picture {
    SDL_Surface* surface = nullptr;
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    // Pixel at a design point of the 1920x1080 frame (y up).
    SDL_Color at(Vec2 p) const {
        const int x = static_cast<int>(p.x);
        const int y = surface->h - 1 - static_cast<int>(p.y);
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
        SDL_Color c;
        SDL_GetRGBA(pixel, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // How many different colours a rectangle holds (sampled every 4 points).
    size_t colours(const Rect& r) const {
        std::set<uint32_t> seen;
        for (float y = r.getMinY(); y < r.getMaxY(); y += 4) {
            for (float x = r.getMinX(); x < r.getMaxX(); x += 4) {
                const SDL_Color c = at(Vec2(x, y));
                seen.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
            }
        }
        return seen.size();
    }
};

int brightness(SDL_Color c) { return (c.r + c.g + c.b) / 3; }

// Whether some pixel of the rectangle passes the test (sampled every 2 points).
template <class Test>
bool anyPixel(const Picture& picture, const Rect& r, Test test) {
    for (float y = r.getMinY(); y < r.getMaxY(); y += 2) {
        for (float x = r.getMinX(); x < r.getMaxX(); x += 2) {
            if (test(picture.at(Vec2(x, y)))) return true;
        }
    }
    return false;
}
bool isWhite(SDL_Color c) { return c.r > 220 && c.g > 220 && c.b > 220; }
// The messages' light cyan (0, 255, 252), allowing for the glyphs' smoothed edges.
bool isCyan(SDL_Color c) { return c.r < 80 && c.g > 200 && c.b > 200; }

class DialogScreenshotTest : public DialogStage {
protected:
    DialogScreenshotTest() : DialogStage(withPixels()) {
        auto background = Sprite::create("psd/MainLayerBg.png");
        background->setAnchorPoint(Vec2(0, 0));
        screen_->addChild(background, MAP_ZORDER);
        env_.step();
    }

    // Saves the running screen and reads it back.
    void capture(const std::string& name, Picture& picture) {
        ASSERT_TRUE(env_.saveScreenshot(name)) << name;
        const std::string path = env_.screenshotPath(name);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        SDL_Surface* loaded = loadPng(path.c_str());
        ASSERT_NE(loaded, nullptr) << SDL_GetError();
        picture.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture.surface, nullptr);
        ASSERT_EQ(picture.surface->w, 1920);
        ASSERT_EQ(picture.surface->h, 1080);
    }
};

TEST_F(DialogScreenshotTest, BoxesDrawTheirFrameTextsAndDimming) {
    Picture bare;
    ASSERT_NO_FATAL_FAILURE(capture("dialogs_background", bare));

    auto box = show(DialogLayer::createDialog("网络错误，是否重试", DIALOAG_STYLE_OK_CANCEL, [] {}, [] {}),
                    GAMEUI_ZORDER);
    key(KeyCode::Right);  // the focus on "取 消", so both button pictures show
    Picture message;
    ASSERT_NO_FATAL_FAILURE(capture("dialogs_message_box", message));
    const Rect frame = box->getBoundSize();
    // The frame holds a picture and texts, not one flat colour.
    EXPECT_GT(message.colours(frame), 20u);
    // The title is white and the message cyan: the box's own colouring does not tint them.
    EXPECT_TRUE(anyPixel(message, box->getLabel(DialogLayer::kTitleTag)->boundingBox(), isWhite));
    EXPECT_TRUE(anyPixel(message, box->getLabel(DialogLayer::kMessageTag)->boundingBox(), isCyan));
    EXPECT_TRUE(anyPixel(message, box->getLabel(DIALOG_CANCEL_BUTTON_FONT)->boundingBox(), isWhite));
    // Outside the frame the hub is darkened to about a fifth of its brightness.
    const Vec2 corner(40, 40);
    EXPECT_LT(brightness(message.at(corner)), brightness(bare.at(corner)) / 3 + 4);
    box->removeFromParent();

    auto confirm = show(DialogOkCancelLayer::createDialog("装备购买", "购买此装备需要500金币",
                                                          DialogOkCancelLayer::kKindBuy, nullptr, nullptr),
                        DIALOG_ZORDER);
    Picture confirmPicture;
    ASSERT_NO_FATAL_FAILURE(capture("dialogs_confirm_box", confirmPicture));
    EXPECT_GT(confirmPicture.colours(confirm->getDialogBg()->boundingBox()), 20u);
    EXPECT_TRUE(anyPixel(confirmPicture,
                         confirm->getChildByTag<Label>(DialogOkCancelLayer::kMessageTag)->boundingBox(), isCyan));
    EXPECT_LT(brightness(confirmPicture.at(corner)), brightness(bare.at(corner)) / 3 + 4);
    confirm->removeFromParent();

    auto toast = show(Toast::createToast("感谢您的反馈!", 40, 2), TOAST_ZORDER);
    Picture toastPicture;
    ASSERT_NO_FATAL_FAILURE(capture("dialogs_toast", toastPicture));
    const Rect dim = toast->getBackground()->worldBoundingBox();
    EXPECT_GT(toastPicture.colours(dim), 2u);  // the text shows on its box
    EXPECT_TRUE(anyPixel(toastPicture, toast->getLabel()->worldBoundingBox(), isWhite));
    // The toast darkens only its own box.
    EXPECT_EQ(brightness(toastPicture.at(corner)), brightness(bare.at(corner)));
}

// The other boxes of the kit, for a person to look at: each draws its frame or ring and
// its white texts.
TEST_F(DialogScreenshotTest, WaitingAndRewardBoxesDraw) {
    struct Shot {
        const char* name;
        std::shared_ptr<DialogLayer> box;
    };
    const Shot shots[] = {
        {"dialogs_waiting_box", DialogLayer::createWaitingLayer()},
        {"dialogs_auto_gold_box", DialogLayer::createGetAutoGoldDialog(1234, nullptr, [] {})},
        {"dialogs_bought_gold_box", DialogLayer::createBuyGoldSuccess(600, nullptr)},
        {"dialogs_bought_stamina_box", DialogLayer::createAddPhySuccessDialog()},
    };
    for (const Shot& shot : shots) {
        show(shot.box, DIALOG_ZORDER);
        frames(30);  // the waiting ring turns a little
        Picture picture;
        ASSERT_NO_FATAL_FAILURE(capture(shot.name, picture));
        auto text = shot.box->getLabel(DialogLayer::kMessageTag);
        if (!text) text = shot.box->getLabel(DialogLayer::kTitleTag);
        ASSERT_TRUE(text) << shot.name;
        EXPECT_TRUE(anyPixel(picture, text->boundingBox(), isWhite)) << shot.name;
        shot.box->removeFromParent();
    }
}

}  // namespace
}  // namespace velmora::testing
