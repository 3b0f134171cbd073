#pragma once
// Shows part of a sprite: a bar growing from one end (or from a midpoint), or a radial
// sweep around the centre, clockwise from twelve o'clock unless reversed.
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"

namespace velmora {

class ProgressTimer : public Node {
public:
    enum class Type { Bar, Radial };

    ProgressTimer();
    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);

    void setType(Type type) { changeTo(type_, type); }
    Type getType() const { return type_; }
    // 0 to 100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Bar: where the bar grows from, (0,y) the left end, (1,y) the right end, (x,0) the
    // bottom. Radial: the centre of the sweep.
    void setMidpoint(Vec2 midpoint) { changeTo(midpoint_, midpoint); }
    Vec2 getMidpoint() const { return midpoint_; }
    // Bar: which axes grow, (1,0) horizontal only, (0,1) vertical only.
    void setBarChangeRate(Vec2 rate) { changeTo(barChangeRate_, rate); }
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // Radial: counter-clockwise when true.
    void setReverseDirection(bool reverse) { changeTo(reverse_, reverse); }
    bool isReverseDirection() const { return reverse_; }
    const std::shared_ptr<Sprite>& getSprite() const { return sprite_; }

    // The shown part of a bar, in the sprite's content space.
    Rect barRect() const;
    // The shown part of a radial sweep as a fan (centre first) in content space; used for
    // drawing and by tests.
    std::vector<Vec2> radialPolygon() const;
    // The same into a fixed array (drawing allocates nothing); returns the point count.
    static constexpr int kMaxFanPoints = 7;  // centre, start, four corners, end
    int radialFan(Vec2 (&out)[kMaxFanPoints]) const;

protected:
    void draw(RenderContext& context, const AffineTransform& transform, uint8_t opacity,
              Color3B color) const override;

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverse_ = false;
};

}  // namespace velmora
