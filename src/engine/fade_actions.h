#pragma once
// Opacity over time: to a value, in from transparent, out from opaque.
#include "engine/action.h"
#include <cstdint>

namespace velmora {

// Opacity from where it is to a value.
class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;

protected:
    FadeTo(float duration, uint8_t opacity);
    uint8_t end_;
    uint8_t start_ = 255;
};

// Opacity from 0 to 255.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float duration);
    void startWithTarget(Node* target) override;
    std::shared_ptr<Action> clone() const override;

private:
    explicit FadeIn(float duration);
};

// Opacity from 255 to 0.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration);
    void startWithTarget(Node* target) override;
    std::shared_ptr<Action> clone() const override;

private:
    explicit FadeOut(float duration);
};

}  // namespace velmora
