#pragma once
// The random source: a 64-bit Mersenne twister with our own mapping to ranges, so the same
// seed gives the same draws on every standard library.
#include <random>

#include "platform/random_source.h"

namespace velmora {

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed = 5489u) : engine_(seed) {}
    void seed(uint64_t value) override { engine_.seed(value); }
    int wholeFromOneTo(int n) override {
        if (n <= 1) { engine_(); return 1; }  // a draw is still taken, as the rules count draws
        return 1 + static_cast<int>(realZeroToOne() * n);
    }
    double realZeroToOne() override {
        // 53 random bits give every double in [0, 1) that a uniform draw can reach.
        return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace velmora
