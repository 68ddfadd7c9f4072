// Seeded draws that give the same models on every machine.
#pragma once

#include <cstdint>
#include <random>

namespace infero {

// std::mt19937 gives the same numbers everywhere; the standard's
// distributions do not, so the draws are made here.
class Draw {
public:
    explicit Draw(uint32_t seed) : engine_(seed) {}
    int below(int bound) { return static_cast<int>(engine_() % static_cast<uint32_t>(bound)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 engine_;
};

}  // namespace infero
