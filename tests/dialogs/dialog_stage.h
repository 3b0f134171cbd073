#pragma once
// A headless screen for the dialog kit's tests: a running scene with one full-screen
// "screen below" that records every key and touch that reaches it and the choices of the
// confirm boxes it opens, on a headless game run whose splash has loaded the sprite sheets;
// helpers press keys and tap as a player would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/game_test_env.h"
#include "engine/director.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/scene.h"

namespace velmora::testing {

// The screen a box is shown on. Its listeners sit below every box it holds.
class ScreenBelow : public Layer {
public:
    static std::shared_ptr<ScreenBelow> create() {
        auto screen = std::make_shared<ScreenBelow>();
        screen->listen();
        return screen;
    }

    // What the screen hands a confirm box: it records the choice under the given names.
    std::function<void()> record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }

    std::vector<KeyCode> pressed;
    std::vector<KeyCode> released;
    int touchesBegan = 0;
    std::vector<std::string> calls;

private:
    void listen() {
        auto keys = std::make_shared<KeyListener>();
        keys->onKeyPressed = [this](KeyCode key) {
            pressed.push_back(key);
            return true;
        };
        keys->onKeyReleased = [this](KeyCode key) {
            released.push_back(key);
            return true;
        };
        addEventListener(keys);
        auto touches = std::make_shared<TouchListener>();
        touches->onTouchBegan = [this](const Touch&) {
            ++touchesBegan;
            return true;
        };
        addEventListener(touches);
    }
};

class DialogStage : public ::testing::Test {
protected:
    explicit DialogStage(GameTestEnv::Options options = {}) : env_(std::move(options)) {
        // The splash loads every sprite sheet; then the tests' own screen runs alone.
        screen_ = env_.showLayer(ScreenBelow::create());
    }

    // Shows a box on the screen below at the z-order a caller would choose.
    template <class Box>
    std::shared_ptr<Box> show(std::shared_ptr<Box> box, int zOrder) {
        screen_->addChild(box, zOrder);
        env_.step();
        return box;
    }

    // A press and its release, and a finger down and up, each a frame apart.
    void key(KeyCode code) { env_.strokeKey(code); }
    void keys(const std::vector<KeyCode>& codes) { env_.strokeKeys(codes); }
    void tap(Vec2 point) { env_.strokeTouch(point); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) env_.step();
    }
    bool onScreen(const Node* box) const { return box->getParent() == screen_.get(); }

    Size visibleSize() { return env_.director().getVisibleSize(); }
    Vec2 centre() { return {visibleSize().width / 2, visibleSize().height / 2}; }

    GameTestEnv env_;
    std::shared_ptr<ScreenBelow> screen_;
};

}  // namespace velmora::testing
