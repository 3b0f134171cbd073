/*
 * Both actions hold an x and a y value, so the one-scale create() is just the case where the two
 * are equal. The start fields mean something only after startWithTarget(), which update() relies
 * on.
 */
#pragma once
// Scales over time: to a scale, or by a factor of the scale the node has.
#include "engine/action.h"

namespace velmora {

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    ScaleTo(float duration, float sx, float sy);
    float endX_, endY_;
    float startX_ = 1.0f, startY_ = 1.0f;
};

class ScaleBy : public ActionInterval {
public:
    static std::shared_ptr<ScaleBy> create(float duration, float scale);
    static std::shared_ptr<ScaleBy> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

private:
    ScaleBy(float duration, float sx, float sy);
    // Factors, not amounts: 1 leaves an axis as it is, and 0.5 halves it.
    float byX_, byY_;
    float startX_ = 1.0f, startY_ = 1.0f;
};

}  // namespace velmora
