/*
 * Builds three numbered boxes once, then derives their labels and the visibility of the side boxes
 * from level_ each time the level is set; create() must build before it sets, because refresh()
 * uses the finished sprites and labels.
 */
#include "hub/level_node.h"

#include "engine/label.h"
#include "engine/sprite.h"
#include "hub/hub_constants.h"

namespace velmora::hub {

std::shared_ptr<LevelNode> LevelNode::create(int level) {
    auto node = std::make_shared<LevelNode>();
    node->build();
    node->setCurLevel(level);
    return node;
}

void LevelNode::build() {
    auto box = [this](float x, float scale, std::shared_ptr<Label>& label) {
        auto sprite = Sprite::createWithSpriteFrameName(kLevelBox);
        sprite->setPosition(x, 0);
        sprite->setScale(scale);
        addChild(sprite);
        label = Label::createWithTTF("", kNormalFont, kDigitsSize);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
        sprite->addChild(label);
        return sprite;
    };
    middle_ = box(0, 1.0f, middleLabel_);
    // Taken from the unscaled middle box, so that one is built first: a width of 120 puts the side
    // boxes at -110 and 110.
    const float offset = middle_->getContentSize().width - kSideGap;
    left_ = box(-offset, kSideScale, leftLabel_);
    right_ = box(offset, kSideScale, rightLabel_);
}

void LevelNode::setCurLevel(int level) {
    level_ = (level >= kFirstLevel && level <= kLastLevel) ? level : kFirstLevel;
    refresh();
}

void LevelNode::refresh() {
    const bool showLeft = level_ > kFirstLevel;
    const bool showRight = level_ < kLastLevel;
    left_->setVisible(showLeft);
    right_->setVisible(showRight);
    // A hidden box still gets its number: 0 on the left at level 1, 51 on the right at level 50.
    leftLabel_->setString(std::to_string(level_ - 1));
    middleLabel_->setString(std::to_string(level_));
    rightLabel_->setString(std::to_string(level_ + 1));
}

}  // namespace velmora::hub
