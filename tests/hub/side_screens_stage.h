#pragma once
// A headless game run for the side bar and its screens: the splash has loaded the sheets
// and made the profile, and an empty screen runs on top, with a listener below everything
// that records the keys reaching it (so a screen that lets a key through is caught).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "support/game_test_env.h"

namespace velmora::testing {

class SideScreensStage : public ::testing::Test {
protected:
    explicit SideScreensStage(GameTestEnv::Options options = {}) : env_(std::move(options)) { enter(); }

    // A fresh screen after a start (or a restart) of the game.
    void enter() {
        if (!globalData) {
            env_.store().setBool("isFirstIn", false);
            env_.start();
        }
        env_.advance(GameTestEnv::kPastSplash);
        screen_ = Layer::create();
        heard_.clear();
        auto keys = std::make_shared<KeyListener>();
        keys->onKeyReleased = [this](KeyCode key) {
            heard_.push_back(key);
            return true;
        };
        screen_->addEventListener(keys);
        auto scene = Scene::create();
        scene->addChild(screen_);
        env_.director().replaceScene(scene);
        env_.step();
    }
    void restart() {
        env_.restart();
        enter();
    }
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> layer, int z = 10) {
        screen_->addChild(layer, z);
        env_.step();
        return layer;
    }
    // A press and its release, and a finger down and up, each a frame apart.
    void key(KeyCode code) { env_.strokeKey(code); }
    void keys(const std::vector<KeyCode>& codes) { env_.strokeKeys(codes); }
    void tap(Vec2 point) { env_.strokeTouch(point); }
    Vec2 centreOf(const Node& node) const {
        return node.getParent() ? node.getParent()->convertToWorldSpace(node.getPosition()) : node.getPosition();
    }

    GameTestEnv env_;
    std::shared_ptr<Layer> screen_;
    std::vector<KeyCode> heard_;  // key releases that reached the screen below
};

}  // namespace velmora::testing
