#pragma once
// The level display: the current level in a box, flanked by the level before and the
// level after in smaller boxes. The box before is hidden at level 1 and the box after at
// level 50; a level outside 1 to 50 shows as 1.
#include <memory>

#include "engine/node.h"

namespace velmora {
class Label;
class Sprite;
}

namespace velmora::hub {

class LevelNode : public Node {
public:
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 50;
    static constexpr float kDigitsSize = 40.0f;
    static constexpr float kSideScale = 0.75f;
    static constexpr float kSideGap = 10.0f;

    static std::shared_ptr<LevelNode> create(int level);

    void setCurLevel(int level);
    int getCurLevel() const { return level_; }

    const std::shared_ptr<Sprite>& leftBox() const { return left_; }
    const std::shared_ptr<Sprite>& rightBox() const { return right_; }
    const std::shared_ptr<Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<Label>& middleLabel() const { return middleLabel_; }
    const std::shared_ptr<Label>& rightLabel() const { return rightLabel_; }

private:
    void build();
    void refresh();

    int level_ = kFirstLevel;
    std::shared_ptr<Sprite> left_, middle_, right_;
    std::shared_ptr<Label> leftLabel_, middleLabel_, rightLabel_;
};

}  // namespace velmora::hub
