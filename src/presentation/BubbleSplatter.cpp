#include "presentation/BubbleSplatter.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

#include "platform/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

constexpr float MAX_TURN_DEGREES = 999.0f;
constexpr double ORDER_STEPS_PER_SECOND = 100.0;

/// The time in hundredths of a second (0.75 s gives 75, 12.3 s 1230), so a newer decal always
/// draws over an older one: frames are more than a hundredth apart. Rounded, not cut, so 5.2 s
/// held as 5.1999998 still gives 520; held at the largest order after some 248 days.
int SortingOrderAt(float seconds) {
    const double steps = std::round(static_cast<double>(std::max(seconds, 0.0f)) * ORDER_STEPS_PER_SECOND);
    return steps >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(steps);
}

}  // namespace

void BubbleSplatter::Start() {
    if (spriteRenderer) spriteRenderer->sortingOrder = SortingOrderAt(engine::Time::timeSinceLevelLoad());
}

void BubbleSplatter::Initialize(glm::vec3 pos, engine::Color color) {
    if (spriteRenderer) {
        engine::SpriteRenderer& renderer = *spriteRenderer;
        renderer.color = engine::Color(color.r, color.g, color.b, renderer.color.a);
        assert(!splatterSprites.empty() && "a splatter needs at least one sprite");
        if (!splatterSprites.empty())
            renderer.sprite = splatterSprites[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(splatterSprites.size())))];

        engine::Transform& look = renderer.transform();
        const glm::vec3 scale = look.localScale();
        look.SetLocalScale(scale + scale * engine::Random::Range(-scaleVariation, scaleVariation));
        if (randomizeRotation) {
            glm::vec3 euler = look.localEulerAngles();
            euler.z += engine::Random::Range(0.0f, MAX_TURN_DEGREES);
            look.SetLocalEulerAngles(euler);
        }
    }
    transform().SetPosition(pos);
}
