/*
 * Maps raw 32-bit generator output to floats and integers, and forwards the static Random calls to
 * the current Engine's generator. Those callers share one sequence, so an added draw shifts the
 * results of later ones.
 */
#include "platform/Random.h"

#include "platform/core/Engine.h"

namespace engine {

float RandomGenerator::value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly, as a closed range must.
    return static_cast<float>(_engine() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * value(); }

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because the difference can exceed int, as it does from INT_MIN to INT_MAX.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift, with rejection so every value is equally likely.
    uint64_t m = static_cast<uint64_t>(_engine()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span. For span 10 it is 6: redrawing low words under 6 leaves each
        // result equally many raw numbers. The threshold is below span, so the outer test skips
        // the division in the common case.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(_engine()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
int Random::Range(int min, int max) { return Engine::Current().random().Range(min, max); }
float Random::value() { return Engine::Current().random().value(); }
void Random::InitState(uint32_t seed) { Engine::Current().random().Seed(seed); }

}  // namespace engine
