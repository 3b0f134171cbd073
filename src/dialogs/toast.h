#pragma once
// A short note that shows for a few seconds and then takes itself down: a text in the
// system font on a dim box, at (w/2, h/2 - 100). It asks to be drawn above everything;
// the z-order the caller gives when adding it decides in the end.
//
//   addChild(Toast::createToast("感谢您的反馈!", 40, 2), TOAST_ZORDER);
#include <limits>
#include <memory>
#include <string>

#include "engine/node.h"

namespace velmora {

class Label;
class LayerColor;

class Toast : public Node {
public:
    // The drawing order a toast asks for before its caller places it.
    static constexpr int kTopmostZOrder = std::numeric_limits<int>::max();
    // Below the screen centre by this much.
    static constexpr float kDrop = 100.0f;

    static std::shared_ptr<Toast> createToast(const std::string& text, float fontSize, float seconds);

    const std::shared_ptr<Label>& getLabel() const { return label_; }
    const std::shared_ptr<LayerColor>& getBackground() const { return background_; }
    float getLifetime() const { return seconds_; }

private:
    Toast() = default;
    void build(const std::string& text, float fontSize);

    float seconds_ = 0.0f;
    std::shared_ptr<Label> label_;
    std::shared_ptr<LayerColor> background_;
};

}  // namespace velmora
