#pragma once
// The first-run guide: five full-screen pictures "guide/guide1.png" to "guide/guide5.png",
// one at a time at the screen centre. A touch going down anywhere, or releasing the
// centre key (Enter), shows the next page; Back and every other key do nothing. The fifth
// advance clears the first-in flag (saving the profile) and moves on to the hub, so a
// player who leaves during the guide sees it again from page 1.
#include <memory>
#include <string>

#include "engine/scene.h"

namespace velmora {

class Sprite;

class PlayerGuideScene : public Scene {
public:
    static constexpr int kPageCount = 5;
    static constexpr int kPageTag = 1;

    static std::shared_ptr<PlayerGuideScene> createScene();

    // Page k is shown while the counter is k - 1.
    int getPageCounter() const { return counter_; }
    static std::string pageFile(int page);
    // The file of the page on screen.
    const std::string& shownPageFile() const { return shownFile_; }

    // One advance: the next page, or after the last one the hub.
    void advance();

private:
    void setTipsItem();
    void dealTouchEvent();
    void showPage(int page);

    int counter_ = 0;
    bool leaving_ = false;  // the fifth advance has asked for the hub
    std::string shownFile_;
};

}  // namespace velmora
