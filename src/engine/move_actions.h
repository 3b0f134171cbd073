#pragma once
// Moves over time: to a point, or by an offset from where the node is.
#include "engine/action.h"
#include "engine/geometry.h"

namespace velmora {

class MoveTo : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

protected:
    MoveTo(float duration, Vec2 position);
    Vec2 start_;
    Vec2 end_;
};

class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    MoveBy(float duration, Vec2 delta);
    Vec2 delta_;
    Vec2 start_;
};

}  // namespace velmora
