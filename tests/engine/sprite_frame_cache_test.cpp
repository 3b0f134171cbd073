// Sprite sheets: the art generator's frame lists load into the cache, trimmed frames keep
// their original size, and anything missing is logged and never breaks a screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using testing::EngineTest;
using testing::ResourceFolder;

// Drives sprite sheets end to end: generated pictures and frame lists are written to a folder,
// loaded through the director's frame and texture caches, and then checked through sprites,
// animations and rendered output. The first fixture looks at frames, their lookup by name and
// their playback. The second watches how long textures live, using weak pointers so that the
// checks keep nothing alive themselves. The third uses a renderer whose pixels can be read back,
// to see when a sheet's pixels, or only parts of them, are read and let go. Throughout, a frame
// list must be added to the cache before its names are asked for.
class FrameCacheTest : public EngineTest {
protected:
    // Capture goes on before anything is loaded, so messages from the loading itself can be
    // checked, and the destructor turns it off so that the setting does not carry over into the
    // next test.
    FrameCacheTest() {
        log::setCapture(true);
        files.writePng("plist/main/main.png", 64, 32, 0xff00ff00);
        // Each row is name, x, y, width and height, optionally followed by the trim offset and the
        // original size: trimmed.png keeps 10 x 12 pixels of a 20 x 20 picture, moved by (2, -1).
        // The list has six frames, the number the load calls expect. boom04 is left out on purpose
        // to make a gap in the numbering.
        files.writePlist("plist/main/main.plist", "main.png", 64, 32,
                         {{"gold.png", 0, 0, 16, 16},
                          {"trimmed.png", 16, 0, 10, 12, 2, -1, 20, 20},
                          {"boom01.png", 32, 0, 8, 8},
                          {"boom02.png", 40, 0, 8, 8},
                          {"boom03.png", 48, 0, 8, 8},
                          {"boom05.png", 56, 0, 8, 8}});
    }
    ~FrameCacheTest() override { log::setCapture(false); }

    // Matches any part of a captured line, so tests can look for a path or frame name without
    // depending on the wording of the message.
    bool logged(const std::string& part) const {
        const auto lines = log::captured();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    SpriteFrameCache& cache() { return director.getSpriteFrameCache(); }
    ResourceFolder files;
};

TEST_F(FrameCacheTest, LoadsEveryFrameWithItsRectangleAndTexture) {
    EXPECT_EQ(cache().addSpriteFramesWithFile("plist/main/main.plist"), 6);
    auto gold = cache().getSpriteFrameByName("gold.png");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->rect, Rect(0, 0, 16, 16));
    ASSERT_NE(gold->texture, nullptr);
    EXPECT_EQ(gold->texture->width(), 64);
    EXPECT_EQ(gold->texture->height(), 32);
    auto trimmed = cache().getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->offset, Vec2(2, -1));
    EXPECT_EQ(trimmed->originalSize, Size(20, 20));
    EXPECT_FALSE(trimmed->rotated);
    EXPECT_EQ(gold->texture, trimmed->texture);  // one texture per sheet
}

TEST_F(FrameCacheTest, LoadingASheetTwiceAddsNothing) {
    EXPECT_EQ(cache().addSpriteFramesWithFile("plist/main/main.plist"), 6);
    // The result counts frames newly added, not frames in the sheet, so a repeat gives 0 while the
    // cache still holds its 6.
    EXPECT_EQ(cache().addSpriteFramesWithFile("plist/main/main.plist"), 0);
    EXPECT_EQ(cache().size(), 6u);
}

TEST_F(FrameCacheTest, ASpriteOfATrimmedFrameHasTheOriginalSize) {
    cache().addSpriteFramesWithFile("plist/main/main.plist");
    auto sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    EXPECT_TRUE(sprite->isFrameDisplayed("trimmed.png"));
}

TEST_F(FrameCacheTest, AMissingFrameListIsLoggedAndLeavesTheCacheUsable) {
    EXPECT_EQ(cache().addSpriteFramesWithFile("plist/none/none.plist"), 0);
    EXPECT_TRUE(logged("plist/none/none.plist"));
    // The text breaks off inside a closing tag, so the file exists but cannot be parsed. This is a
    // different failure from the absent file above, with the same outcome: 0 frames and the path
    // in the log.
    files.writeText("plist/bad/bad.plist", "<plist><dict><key>frames</key");
    EXPECT_EQ(cache().addSpriteFramesWithFile("plist/bad/bad.plist"), 0);
    EXPECT_TRUE(logged("plist/bad/bad.plist"));
    EXPECT_EQ(cache().addSpriteFramesWithFile("plist/main/main.plist"), 6);
}

TEST_F(FrameCacheTest, AMissingTextureStillGivesFramesOfTheRightSizeThatDrawNothing) {
    // The list names lost.png as its picture, but no such picture is written. The frame's 8 x 6
    // size can therefore come only from the list.
    files.writePlist("plist/lost/lost.plist", "lost.png", 8, 8, {{"lost.png", 0, 0, 8, 6}});
    EXPECT_EQ(cache().addSpriteFramesWithFile("plist/lost/lost.plist"), 1);
    EXPECT_TRUE(logged("lost.png"));
    auto sprite = Sprite::createWithSpriteFrameName("lost.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 6));
    scene->addChild(sprite);
    director.render();
    // The sprite is in the scene and has a size, so zero triangles shows that it is the lack of a
    // texture that keeps it from being drawn.
    EXPECT_EQ(renderer.lastFrameStats().triangles, 0);
}

TEST_F(FrameCacheTest, ASpriteOfAMissingFrameIsEmptyButUsable) {
    cache().addSpriteFramesWithFile("plist/main/main.plist");
    auto sprite = Sprite::createWithSpriteFrameName("nowhere.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_TRUE(logged("nowhere.png"));
    scene->addChild(sprite);
    // Even without a frame the sprite must run actions: ten steps of 1/60 s make about 0.167 s,
    // past the 0.1 s move, so it ends exactly at (5, 5).
    sprite->runAction(MoveBy::create(0.1f, {5, 5}));
    step(10);
    director.render();
    EXPECT_EQ(sprite->getPosition(), Vec2(5, 5));
    sprite->setSpriteFrame("gold.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    sprite->setSpriteFrame("still-nowhere.png");  // keeps what it showed
    EXPECT_TRUE(sprite->isFrameDisplayed("gold.png"));
}

TEST_F(FrameCacheTest, AMissingFrameIsLoggedOnceNotOnEveryLookUp) {
    // Repeated look-ups stand for a screen asking for the same absent frame again and again; the
    // count below must be 1, not 5.
    for (int i = 0; i < 5; ++i) cache().getSpriteFrameByName("ghost.png");
    const auto lines = log::captured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("ghost.png") != std::string::npos; }), 1);
}

TEST_F(FrameCacheTest, ImageFileSpritesUseTheFilesRealSize) {
    files.writePng("psd/MainBG.png", 120, 70, 0xff102030);
    auto sprite = Sprite::create("psd/MainBG.png");
    EXPECT_EQ(sprite->getContentSize(), Size(120, 70));
    auto missing = Sprite::create("psd/none.png");
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
}

TEST_F(FrameCacheTest, NumberedFramesStopAtTheFirstGapAndAtTheBound) {
    cache().addSpriteFramesWithFile("plist/main/main.plist");
    // Names are tried as the prefix plus a two-digit number from 01 upwards, to at most the given
    // bound. Here 01 to 03 are found and 04 ends the run, well before 10. With a bound of 2 below,
    // boom03 is left out although it exists.
    auto frames = cache().numberedFrames("boom", 10);
    ASSERT_EQ(frames.size(), 3u);  // boom04 is missing, so boom05 never counts
    EXPECT_EQ(frames[2]->name, "boom03.png");
    EXPECT_EQ(cache().numberedFrames("boom", 2).size(), 2u);
    EXPECT_TRUE(cache().numberedFrames("nothing", 10).empty());
}

TEST_F(FrameCacheTest, FrameAnimationPlaysInOrderAndRestoresTheOriginalFrame) {
    cache().addSpriteFramesWithFile("plist/main/main.plist");
    auto sprite = Sprite::createWithSpriteFrameName("gold.png");
    scene->addChild(sprite);
    // The last argument asks for the sprite's earlier frame to come back at the end. Three frames
    // of 0.1 s give the 0.3 s duration, and the bound of 10 adds nothing because only the frames
    // found count.
    auto animation = Animation::fromNumberedFrames("boom", 10, 0.1f, true);
    ASSERT_EQ(animation->frames.size(), 3u);
    EXPECT_FLOAT_EQ(animation->duration(), 0.3f);
    sprite->runAction(Animate::create(animation));
    // One step puts the animation at about 0.017 s, within the first frame's 0.1 s. The three
    // rounds of six steps that follow land inside the second frame, inside the third, and at 19/60
    // = 0.317 s, just past the end.
    director.step(1.0f / 60);
    EXPECT_TRUE(sprite->isFrameDisplayed("boom01.png"));
    step(6);  // 0.117 s
    EXPECT_TRUE(sprite->isFrameDisplayed("boom02.png"));
    step(6);  // 0.217 s
    EXPECT_TRUE(sprite->isFrameDisplayed("boom03.png"));
    step(6);  // done
    EXPECT_TRUE(sprite->isFrameDisplayed("gold.png"));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
}

TEST_F(FrameCacheTest, AnAnimationWithoutRestoreEndsOnItsLastFrame) {
    cache().addSpriteFramesWithFile("plist/main/main.plist");
    auto sprite = Sprite::createWithSpriteFrameName("gold.png");
    scene->addChild(sprite);
    // The bound of 2 makes boom02 the last frame. Two frames of 0.05 s last 0.1 s, so ten steps
    // (about 0.167 s) run past the end, and without the restore argument the sprite stays on that
    // frame.
    sprite->runAction(Animate::create(Animation::fromNumberedFrames("boom", 2, 0.05f)));
    step(10);
    EXPECT_TRUE(sprite->isFrameDisplayed("boom02.png"));
}

TEST_F(FrameCacheTest, AnAnimationOfNoFramesChangesNothing) {
    cache().addSpriteFramesWithFile("plist/main/main.plist");
    auto sprite = Sprite::createWithSpriteFrameName("gold.png");
    scene->addChild(sprite);
    bool after = false;
    // An animation without frames takes no time, so the sequence must get to its callback within
    // the single step() call below. Restore is asked for as well, to show that it does not disturb
    // the sprite's own frame.
    sprite->runAction(Sequence::create({Animate::create(Animation::fromNumberedFrames("nothing", 10, 0.1f, true)),
                                        CallFunc::create([&] { after = true; })}));
    step();
    EXPECT_TRUE(after);
    EXPECT_TRUE(sprite->isFrameDisplayed("gold.png"));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Each test writes its own pictures here, because their sizes and the order they are read in
// decide what the texture cache still holds.
class PictureMemory : public testing::EngineTest {
protected:
    testing::ResourceFolder files;
};

TEST_F(PictureMemory, APictureStillShownIsReadOnceAndSheetsStayForTheRun) {
    files.writePng("psd/bg.png", 100, 100, 0xff000000);
    // Neither sprite joins a scene; holding the sprite is enough to keep its texture in use. Both
    // must point to the very same texture object.
    auto a = Sprite::create("psd/bg.png");
    auto b = Sprite::create("psd/bg.png");
    EXPECT_EQ(a->getSpriteFrame()->texture, b->getSpriteFrame()->texture);
    files.writePng("plist/s/s.png", 16, 16, 0xff00ff00);
    files.writePlist("plist/s/s.plist", "s.png", 16, 16, {{"f.png", 0, 0, 16, 16}});
    director.getSpriteFrameCache().addSpriteFramesWithFile("plist/s/s.plist");
    // A weak pointer, since a shared one would itself keep the sheet alive and make the expiry
    // check below meaningless.
    std::weak_ptr<Texture> sheet = director.getTextureCache().getTextureForKey("plist/s/s.png");
    // Big pictures seen once push everything else out of the recent set.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "guide/guide" + std::to_string(i) + ".png";
        files.writePng(name, 1920, 1080, 0xff000000);
        // The sprite is a temporary, gone at the end of the statement, so afterwards only the
        // texture cache can still be holding the picture.
        Sprite::create(name);
    }
    EXPECT_FALSE(sheet.expired());  // its frames hold it
    EXPECT_EQ(director.getTextureCache().getTextureForKey("psd/bg.png"), a->getSpriteFrame()->texture);
}

TEST_F(PictureMemory, APictureNoLongerShownIsLetGoOnceNewerOnesPushItOut) {
    std::weak_ptr<Texture> first;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "guide/guide" + std::to_string(i) + ".png";
        files.writePng(name, 1920, 1080, 0xff000000);
        auto page = Sprite::create(name);  // shown, then the next page replaces it
        // Kept weakly, and page goes out of scope at the end of each round, so the first picture
        // lives on only as long as the cache keeps it.
        if (i == 0) first = page->getSpriteFrame()->texture;
    }
    EXPECT_TRUE(first.expired());
    // Asking by key only looks; it does not read the file. That is why the answer is null although
    // guide0.png is still in the folder, and why Sprite::create below is needed to bring it back.
    EXPECT_EQ(director.getTextureCache().getTextureForKey("guide/guide0.png"), nullptr);
    // The latest page is still at hand for the screen coming back to it.
    EXPECT_NE(director.getTextureCache().getTextureForKey("guide/guide4.png"), nullptr);
    auto again = Sprite::create("guide/guide0.png");  // read again when wanted again
    EXPECT_EQ(again->getContentSize(), Size(1920, 1080));
}

TEST_F(PictureMemory, PagesShownOneAtATimeKeepAtMostOneBesideTheShownOne) {
    std::vector<std::weak_ptr<Texture>> pages;
    std::shared_ptr<Sprite> shown;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "guide/guide" + std::to_string(i) + ".png";
        files.writePng(name, 1920, 1080, 0xff000000);
        // The scene holds its children, so the old page must leave it as well as being replaced in
        // shown; otherwise every page would stay alive and the count would grow to 5.
        if (shown) shown->removeFromParent();
        shown = Sprite::create(name);
        scene->addChild(shown);
        pages.push_back(shown->getSpriteFrame()->texture);
        int alive = 0;
        // Counts the textures still alive. After page 4, for example, pages 3 and 4 remain, which
        // makes 2, and pages 0 to 2 are gone.
        for (const auto& page : pages) alive += page.expired() ? 0 : 1;
        EXPECT_LE(alive, 2) << "after page " << i;
    }
    EXPECT_FALSE(pages[3].expired());  // paging back finds the one before at hand
    EXPECT_TRUE(pages[2].expired());
    // A picture still on screen is never let go, however many come after it.
    auto background = Sprite::create("guide/guide0.png");
    scene->addChild(background);
    for (int i = 1; i < 5; ++i) Sprite::create("guide/guide" + std::to_string(i) + ".png");
    EXPECT_EQ(director.getTextureCache().getTextureForKey("guide/guide0.png"), background->getSpriteFrame()->texture);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Sheets on a renderer that keeps pixels: read when a sprite first shows one of their
// frames, let go when a new scene uses none of them, read again when wanted again.
class SheetPixels : public testing::PixelTest {
protected:
    SheetPixels() {
        // The four colours fill the quadrants in the order top left, top right, bottom left,
        // bottom right, so red.png and green.png are the two upper 10 x 10 quarters of the sheet.
        // A pixel's colour then tells which frame was drawn.
        files.writeQuadrantPng("plist/a/a.png", 20, 20, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff);
        files.writePlist("plist/a/a.plist", "a.png", 20, 20, {{"red.png", 0, 0, 10, 10}, {"green.png", 10, 0, 10, 10}});
        files.writePng("plist/b/b.png", 8, 8, 0xffffff00);
        files.writePlist("plist/b/b.plist", "b.png", 8, 8, {{"yellow.png", 0, 0, 8, 8}});
        director.getSpriteFrameCache().addSpriteFramesWithFile("plist/a/a.plist");
        director.getSpriteFrameCache().addSpriteFramesWithFile("plist/b/b.plist");
    }
    // Builds the texture's key from the short name: "a" becomes "plist/a/a.png".
    std::shared_ptr<Texture> sheet(const std::string& name) {
        return director.getTextureCache().getTextureForKey("plist/" + name + "/" + name + ".png");
    }
    // A new scene showing the frame (none when empty) at the screen's centre, ten times up.
    std::shared_ptr<Scene> sceneShowing(const std::string& frame) {
        auto next = Scene::create();
        if (!frame.empty()) {
            auto sprite = Sprite::createWithSpriteFrameName(frame);
            // A 10 x 10 frame becomes 100 x 100 around (960, 540), so the pixel tests read there
            // lies well inside the frame, away from its edges.
            sprite->setScale(10.0f);
            sprite->setPosition(960, 540);
            next->addChild(sprite);
        }
        director.replaceScene(next);
        // Tests check the sheets right after this returns, so the director gets one step with the
        // new scene first.
        director.step(1.0f / 60);
        return next;
    }
    testing::ResourceFolder files;
};

TEST_F(SheetPixels, ReadWhenShownLetGoWhenANewSceneUsesNoneAndReadAgain) {
    ASSERT_NE(sheet("a"), nullptr);
    EXPECT_FALSE(sheet("a")->hasPixels()) << "nothing shows the sheet yet";
    EXPECT_EQ(sheet("a")->width(), 20) << "its size is known at once";
    EXPECT_TRUE(director.getSpriteFrameCache().hasSpriteFrame("green.png"));

    sceneShowing("green.png");
    EXPECT_TRUE(sheet("a")->hasPixels());
    EXPECT_FALSE(sheet("b")->hasPixels());
    director.render();
    EXPECT_EQ(pixelAtDesign(960, 540).g, 255);
    EXPECT_EQ(pixelAtDesign(960, 540).r, 0);

    sceneShowing("yellow.png");
    EXPECT_FALSE(sheet("a")->hasPixels()) << "the new scene uses none of its frames";
    EXPECT_TRUE(sheet("b")->hasPixels());
    EXPECT_TRUE(director.getSpriteFrameCache().hasSpriteFrame("green.png")) << "frames stay registered";

    // red.png lies on the same sheet as green.png, whose pixels were let go by the scene before,
    // so a red pixel below means the sheet was read a second time.
    sceneShowing("red.png");
    EXPECT_FALSE(sheet("b")->hasPixels());
    director.render();
    const SDL_Color c = pixelAtDesign(960, 540);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
}

TEST_F(SheetPixels, AFrameHeldByTheNewSceneKeepsItsSheet) {
    sceneShowing("green.png");
    director.render();
    // The next screen keeps the frame for later (an animation, a list) without showing it.
    auto next = Scene::create();
    // Taken before the scene changes, while the sheet still has its pixels. It is a different
    // frame from the one shown, so holding any frame of a sheet is enough to keep the whole sheet.
    auto kept = director.getSpriteFrameCache().getSpriteFrameByName("red.png");
    director.replaceScene(next);
    director.step(1.0f / 60);
    EXPECT_TRUE(sheet("a")->hasPixels());
    // With this reference gone and an empty scene next, only the cache's own registration of the
    // frames is left, and that does not keep the pixels.
    kept.reset();
    sceneShowing("");
    EXPECT_FALSE(sheet("a")->hasPixels());
    // Shown again later in the same scene: read again.
    auto late = Sprite::create();
    director.getRunningScene()->addChild(late);
    // No scene change happens here: giving a frame to a sprite already in the running scene must
    // be enough to have its sheet read again.
    late->setSpriteFrame("green.png");
    late->setScale(10.0f);
    late->setPosition(960, 540);
    director.render();
    EXPECT_EQ(pixelAtDesign(960, 540).g, 255);
}

// A sheet is read in the parts shown: the rest of its texture stays clear (and costs no
// memory) until a frame from there is shown, which then draws at once. An animation's
// frames are read together when it starts; a hidden sprite's frame when it shows.
TEST_F(SheetPixels, OnlyThePartsShownAreReadAndAFrameShownLaterDrawsAtOnce) {
    files.writeQuadrantPng("plist/c/c.png", 40, 40, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff);
    files.writePlist("plist/c/c.plist", "c.png", 40, 40,
                     {{"c_red.png", 0, 0, 20, 20}, {"c_green.png", 20, 0, 20, 20}, {"c_blue.png", 0, 20, 20, 20},
                      {"c_white.png", 20, 20, 20, 20}});
    SpriteFrameCache& frames = director.getSpriteFrameCache();
    frames.addSpriteFramesWithFile("plist/c/c.plist");
    // The texture's pixel (x, y) as it is in memory now.
    auto texel = [&](int x, int y) {
        SDL_Texture* t = sheet("c")->sdlTexture();
        void* pixels = nullptr;
        int pitch = 0;
        EXPECT_EQ(SDL_LockTexture(t, nullptr, &pixels, &pitch), 0);
        // The pitch is in bytes and a texel takes four, hence the division. With a pitch of 160,
        // texel (30, 8) is at index 8 * 40 + 30 = 350.
        const Uint32 v = static_cast<const Uint32*>(pixels)[y * (pitch / 4) + x];
        SDL_UnlockTexture(t);
        return v;
    };
    auto sprite = Sprite::createWithSpriteFrameName("c_red.png");
    sprite->setScale(2.0f);
    sprite->setPosition(960, 540);
    scene->addChild(sprite);
    // Built hidden, for later: nothing of green is read while it stays hidden.
    auto later = Sprite::createWithSpriteFrameName("c_green.png");
    later->setScale(2.0f);
    later->setPosition(400, 540);
    // Hidden before it joins the scene and before the first render, so there is no moment at which
    // its frame counts as shown.
    later->setVisible(false);
    scene->addChild(later);
    director.render();
    EXPECT_EQ(pixelAtDesign(960, 540).r, 255);
    EXPECT_EQ(texel(10, 10), 0xffff0000u);
    // Each probe lies inside one 20 x 20 quarter: (30, 8) in green, (8, 30) in blue, (30, 30) in
    // white. A value of 0 is fully clear, which none of the sheet's colours is, so it means not
    // yet read.
    EXPECT_EQ(texel(30, 8), 0u) << "green is only on a hidden sprite";
    EXPECT_EQ(texel(8, 30), 0u) << "nothing shows blue";
    EXPECT_EQ(texel(30, 30), 0u) << "nothing shows white";

    later->setVisible(true);
    // A single render, with no step before it, has to both read the green part and draw it;
    // reading it a frame late would leave a gap on screen.
    director.render();
    EXPECT_EQ(pixelAtDesign(400, 540).g, 255) << "drawn in the frame it was first shown";
    EXPECT_EQ(texel(30, 8), 0xff00ff00u);

    sprite->setSpriteFrame("c_blue.png");
    director.render();
    const SDL_Color shown = pixelAtDesign(960, 540);
    EXPECT_EQ(shown.b, 255);
    EXPECT_EQ(shown.r, 0);
    EXPECT_EQ(texel(10, 10), 0xffff0000u) << "what was read stays";

    auto animation = std::make_shared<Animation>();
    animation->frames = {frames.getSpriteFrameByName("c_red.png"), frames.getSpriteFrameByName("c_white.png")};
    // Two frames of 0.5 s each: after one step of 1/60 s the first is still showing, so white can
    // be in the texture only because it was read ahead. The sprite showed blue until now, so red
    // on screen proves the animation has started.
    animation->delayPerUnit = 0.5f;
    sprite->runAction(Animate::create(animation));
    director.step(1.0f / 60);
    director.render();
    EXPECT_EQ(pixelAtDesign(960, 540).r, 255) << "the animation's first frame";
    EXPECT_EQ(texel(30, 30), 0xffffffffu) << "its later frame was read with it";
}

}  // namespace
}  // namespace velmora
