#pragma once
// Straight-line interpolation shared by the interval actions: t runs from 0 (start) to 1 (end).
#include <cmath>
#include <cstdint>

namespace velmora {

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// A colour or opacity channel, rounded to the nearest step.
inline uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(lerp(static_cast<float>(a), static_cast<float>(b), t)));
}

}  // namespace velmora
