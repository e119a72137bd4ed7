#pragma once
#include <cstdint>
#include <random>

namespace engine {

/// The game's one shared random generator. Its sequence depends only on the seed (the mapping from
/// raw numbers to ranges is our own, not the standard library's), so a seeded run replays exactly.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 5489u) : _engine(seed) {}
    void Seed(uint32_t seed) { _engine.seed(seed); }
    /// Uniform in the closed range [min, max].
    float Range(float min, float max);
    /// Uniform in the half-open range [min, max); min when the range is empty.
    int Range(int min, int max);
    /// Uniform in [0, 1].
    float value();

private:
    std::mt19937 _engine;
};

/// Static access to the running engine's generator.
struct Random {
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value();
    static void InitState(uint32_t seed);
};

}  // namespace engine
