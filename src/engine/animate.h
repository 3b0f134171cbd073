#pragma once
// Plays an animation on a sprite. An animation without frames lasts no time and changes
// nothing.
#include "engine/action.h"
#include "engine/animation.h"

namespace velmora {

class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override;
    const std::shared_ptr<Animation>& getAnimation() const { return animation_; }

private:
    explicit Animate(std::shared_ptr<Animation> animation);
    std::shared_ptr<Animation> animation_;
    std::shared_ptr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace velmora
