#pragma once
// The game's one source of chance. Every draw the rules name goes through it, so a
// seeded run is the same run every time.
#include <cstdint>

namespace velmora {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(uint64_t value) = 0;
    // A whole number from 1 to n, each with equal chance (n >= 1).
    virtual int wholeFromOneTo(int n) = 0;
    // A real number from 0 up to (not including) 1.
    virtual double realZeroToOne() = 0;
};

}  // namespace velmora
