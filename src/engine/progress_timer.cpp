/*
 * Draws the share of a sprite's frame that the percentage selects, as a triangle fan. barRect()
 * and radialFan() work out the shape on a unit square and scale it by the content size last;
 * draw() then maps each point to a texture coordinate and hands the fan to the RenderContext. The
 * sprite only lends its frame, colour and opacity: it is not drawn itself, and its own position,
 * scale and rotation play no part.
 */
#include "engine/progress_timer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render_context.h"

namespace velmora {
namespace {

constexpr float kFullPercent = 100.0f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr Vec2 kCentre{0.5f, 0.5f};

// Angle of a point around the centre, from twelve o'clock, growing in the sweep direction.
float sweepAngle(Vec2 centre, Vec2 p, bool reverse) {
    // Mirroring x is all that turns the clockwise angle into a counter-clockwise one. atan2 gets
    // dx first so that zero points up: from the centre, (1, 0.5) gives atan2(0.5, 0), a quarter
    // turn.
    const float dx = reverse ? -(p.x - centre.x) : (p.x - centre.x);
    float a = std::atan2(dx, p.y - centre.y);
    // atan2 answers within plus or minus pi; lifting the negative half gives angles from 0 to two
    // pi, which can be sorted along the sweep.
    if (a < 0.0f) a += kTwoPi;
    return a;
}

// Where the ray from centre at a sweep angle leaves the unit square.
Vec2 edgePoint(Vec2 centre, float angle, bool reverse) {
    const float dx = (reverse ? -1.0f : 1.0f) * std::sin(angle);
    const float dy = std::cos(angle);
    // The nearest side the ray heads for wins. Components close to zero are skipped to avoid a
    // huge or undefined quotient; sine and cosine are not both near zero, so at least one side
    // sets t.
    float t = std::numeric_limits<float>::max();
    if (dx > 1e-6f) t = std::min(t, (1.0f - centre.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1.0f - centre.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
    return {centre.x + dx * t, centre.y + dy * t};
}

}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint(kCentre); }

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto timer = std::make_shared<ProgressTimer>();
    // The size is taken once, before the pointer is moved from; a later resize of the sprite does
    // not reach the timer.
    if (sprite) timer->setContentSize(sprite->getContentSize());
    timer->sprite_ = std::move(sprite);
    return timer;
}

void ProgressTimer::setPercentage(float percentage) { changeTo(percentage_, std::clamp(percentage, 0.0f, kFullPercent)); }

Rect ProgressTimer::barRect() const {
    const float alpha = percentage_ / kFullPercent;
    // The shown fraction on each axis; axes that do not change show whole.
    const Vec2 extent{(1.0f - barChangeRate_.x) + alpha * barChangeRate_.x,
                      (1.0f - barChangeRate_.y) + alpha * barChangeRate_.y};
    // With midpoint (0, 0.5), rate (1, 0) and 25 percent, the extent is (0.25, 1), so x runs from
    // -0.125 to 0.125 and the shift below makes it 0 to 0.25.
    Vec2 lo = midpoint_ - extent * 0.5f;
    Vec2 hi = midpoint_ + extent * 0.5f;
    // Pushed back inside, so a bar from an end grows away from that end.
    if (lo.x < 0.0f) { hi.x -= lo.x; lo.x = 0.0f; }
    if (hi.x > 1.0f) { lo.x -= hi.x - 1.0f; hi.x = 1.0f; }
    if (lo.y < 0.0f) { hi.y -= lo.y; lo.y = 0.0f; }
    if (hi.y > 1.0f) { lo.y -= hi.y - 1.0f; hi.y = 1.0f; }
    const Size size = getContentSize();
    return {lo.x * size.width, lo.y * size.height, (hi.x - lo.x) * size.width, (hi.y - lo.y) * size.height};
}

int ProgressTimer::radialFan(Vec2 (&out)[kMaxFanPoints]) const {
    const float alpha = percentage_ / kFullPercent;
    if (alpha <= 0.0f) return 0;
    // A centre outside the square would give edgePoint() negative distances, so it is held inside.
    const Vec2 centre{std::clamp(midpoint_.x, 0.0f, 1.0f), std::clamp(midpoint_.y, 0.0f, 1.0f)};
    const float end = alpha * kTwoPi;
    int n = 0;
    out[n++] = centre;
    out[n++] = {centre.x, 1.0f};  // twelve o'clock
    // The corners the sweep passes, in its order.
    std::array<std::pair<float, Vec2>, 4> corners{};
    // The listed order does not matter, since the sort below puts the corners in sweep order for
    // either direction and any centre.
    const Vec2 square[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i) corners[static_cast<size_t>(i)] = {sweepAngle(centre, square[i], reverse_), square[i]};
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A corner exactly at the start or the end is left out because that point is added separately.
    // At 50 percent around the middle, the right-hand corners pass and the end is (0.5, 0), which
    // makes five points; four corners at most keep the total within kMaxFanPoints.
    for (const auto& [angle, corner] : corners)
        if (angle > 0.0f && angle < end) out[n++] = corner;
    // A full sweep ends exactly on its start point, so rounding in sine and cosine cannot leave a
    // sliver open.
    out[n++] = alpha >= 1.0f ? Vec2(centre.x, 1.0f) : edgePoint(centre, end, reverse_);
    const Size size = getContentSize();
    for (int i = 0; i < n; ++i) out[i] = {out[i].x * size.width, out[i].y * size.height};
    return n;
}

std::vector<Vec2> ProgressTimer::radialPolygon() const {
    Vec2 fan[kMaxFanPoints];
    const int n = radialFan(fan);
    return std::vector<Vec2>(fan, fan + n);
}

void ProgressTimer::draw(RenderContext& context, const AffineTransform& transform, uint8_t opacity,
                         Color3B color) const {
    if (!sprite_ || opacity == 0) return;
    const auto& frame = sprite_->getSpriteFrame();
    if (!frame || !frame->texture) return;
    const SDL_Rect area = frame->textureArea();
    frame->texture->prefetch(&area);  // its part of the sheet, if not read yet
    const Size size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    // The sprite's own tint has to be multiplied in here because the sprite is not visited. The
    // products are formed as int, so 128 * 128 / 255 gives 64 without overflow.
    const Color4B tint(Color3B{static_cast<uint8_t>(color.r * sprite_->getColor().r / 255),
                               static_cast<uint8_t>(color.g * sprite_->getColor().g / 255),
                               static_cast<uint8_t>(color.b * sprite_->getColor().b / 255)},
                       static_cast<uint8_t>(opacity * sprite_->getOpacity() / 255));
    const Rect& src = frame->rect;
    const float tw = static_cast<float>(frame->texture->width());
    const float th = static_cast<float>(frame->texture->height());
    // Texture coordinate of a point of the content (the frame drawn untrimmed, unrotated).
    auto uvOf = [&](Vec2 p) {
        const float fx = std::clamp(p.x / size.width, 0.0f, 1.0f);
        const float fy = std::clamp(p.y / size.height, 0.0f, 1.0f);
        // Content y grows upwards and texture y downwards, hence 1 - fy.
        if (!frame->rotated) return Vec2((src.getMinX() + fx * src.size.width) / tw, (src.getMinY() + (1.0f - fy) * src.size.height) / th);
        // src.size keeps the upright width and height, so a turned frame spans height across and
        // width down: for a 100 x 40 frame at the texture's origin, the content's top right corner
        // reads pixel (40, 100).
        return Vec2((src.getMinX() + fy * src.size.height) / tw, (src.getMinY() + fx * src.size.width) / th);
    };
    if (type_ == Type::Bar) {
        const Rect r = barRect();
        if (r.size.width <= 0.0f || r.size.height <= 0.0f) return;
        const Vec2 pts[4] = {{r.getMinX(), r.getMaxY()}, {r.getMaxX(), r.getMaxY()}, {r.getMaxX(), r.getMinY()},
                             {r.getMinX(), r.getMinY()}};
        const Vec2 uvs[4] = {uvOf(pts[0]), uvOf(pts[1]), uvOf(pts[2]), uvOf(pts[3])};
        const Vec2 fan[5] = {{r.getMidX(), r.getMidY()}, pts[0], pts[1], pts[2], pts[3]};
        // The first corner is repeated as the sixth point to close the fan, giving four triangles
        // around the middle.
        const Vec2 fanUv[6] = {uvOf(fan[0]), uvs[0], uvs[1], uvs[2], uvs[3], uvs[0]};
        const Vec2 fanPts[6] = {fan[0], pts[0], pts[1], pts[2], pts[3], pts[0]};
        context.drawTexturedFan(frame->texture.get(), fanPts, fanUv, 6, transform, tint);
        return;
    }
    Vec2 fan[kMaxFanPoints];
    const int count = radialFan(fan);
    // radialFan() returns 0 points at zero percent.
    if (count < 3) return;
    Vec2 uvs[kMaxFanPoints];
    for (int i = 0; i < count; ++i) uvs[i] = uvOf(fan[i]);
    context.drawTexturedFan(frame->texture.get(), fan, uvs, count, transform, tint);
}

}  // namespace velmora
