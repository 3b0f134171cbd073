#include "shell/splash_scene.h"

#include <exception>
#include <string>

#include "sound/music.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "model/global_data.h"
#include "model/process_state.h"
#include "model/profile_keys.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "shell/main_scene.h"
#include "shell/player_guide_scene.h"
#include "shell/process_objects.h"
#include "scenes/scene_flow.h"
#include "shell/practice_start.h"

namespace velmora {

SplashScene::SplashScene(const SplashContext& context) : context_(context) {}

std::shared_ptr<SplashScene> SplashScene::create(const SplashContext& context) {
    auto scene = std::make_shared<SplashScene>(context);
    scene->createProcessObjects();
    scene->prefetchFirstScreen();
    scene->runAction(Sequence::create({DelayTime::create(kLoadDelaySeconds),
                                       CallFunc::create([raw = scene.get()] { raw->loadAndMoveOn(); })}));
    return scene;
}

void SplashScene::createProcessObjects() {
    Director* director = Director::current();
    Size visible = director ? director->getVisibleSize() : Size(1920, 1080);
    shell::ProcessObjects& objects = context_.objects;
    // The profile first: its constructor writes the first-run profile, loads the stored one
    // and the sign-in calendar and records this start; then g_device and g_adManager.
    objects.profile = std::make_unique<GlobalData>(context_.store, context_.clock, context_.random,
                                                   Size2{visible.width, visible.height});
    globalData = objects.profile.get();
    objects.host = std::make_unique<HostObjects>(context_.host);
    // The stamina timer, stopped until the hub's first login; it hooks the client's
    // user-info answers.
    objects.phyManager = std::make_unique<hub::PhysicalManage>();
    g_phyManager = objects.phyManager.get();
    objects.music = std::make_unique<Music>(context_.audio);
    g_music = objects.music.get();
}

void SplashScene::prefetchFirstScreen() {
    // A first run opens on the guide: its first page starts decoding now, beside the rest
    // of start-up, and is kept among the recent pictures until the guide shows it.
    Director* director = Director::current();
    if (director != nullptr && globalData->getIsFirstIn() && !context_.options.battleLevel)
        director->getTextureCache().addImage(PlayerGuideScene::pageFile(1));
}

void SplashScene::prefetchBeforeSplash(const KeyValueStore& store, const shell::LaunchOptions& options) {
    // The flag the profile loads (GlobalData), absent on a first run; the same picture as
    // prefetchFirstScreen, which then finds it among the recent ones.
    Director* director = Director::current();
    if (director == nullptr || options.battleLevel) return;
    bool firstRun = false;
    try {
        firstRun = store.getBool(profile_keys::kIsFirstIn, true);
    } catch (const std::exception&) {
        return;  // a profile that cannot be read is the splash's to report
    }
    if (firstRun) director->getTextureCache().addImage(PlayerGuideScene::pageFile(1));
}

void SplashScene::LoadResource() {
    Director* director = Director::current();
    if (!director) return;
    for (const char* sheet : kSpriteSheets)
        director->getSpriteFrameCache().addSpriteFramesWithFile(std::string(sheet) + ".plist",
                                                                std::string(sheet) + ".png");
}

void SplashScene::loadAndMoveOn() {
    g_music->preloadResouse();
    LoadResource();
    std::shared_ptr<Scene> next = shell::createPracticeStart(context_.options);
    if (!next) {
        if (globalData->getIsFirstIn())
            next = PlayerGuideScene::createScene();
        else
            next = MainScene::createScene();
    }
    if (music_swich) g_music->playBgMusic();
    if (Director* director = Director::current()) director->replaceScene(next);
}

}  // namespace velmora
