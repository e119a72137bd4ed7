#include "presentation/BubbleSplatter.h"

#include <cassert>
#include <charconv>
#include <string>

#include "platform/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

constexpr float MAX_TURN_DEGREES = 999.0f;
constexpr size_t ORDER_DIGITS = 4;

/// 5.2 s gives 52, 9.87 s 987, 12.3 s 123. The order does not grow with time: a decal made at
/// 9.87 s draws over one made at 12.3 s. Always 0 to 9999.
int SortingOrderAt(float seconds) {
    char text[64];
    // Plain decimal digits, never an exponent, as few as tell the value apart.
    const auto written = std::to_chars(text, text + sizeof(text), seconds, std::chars_format::fixed);
    std::string digits;
    for (const char* c = text; c != written.ptr && digits.size() < ORDER_DIGITS; ++c)
        if (*c != '.') digits += *c;
    int order = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), order);
    return order;
}

}  // namespace

void BubbleSplatter::Start() {
    if (spriteRenderer) spriteRenderer->sortingOrder = SortingOrderAt(engine::Time::timeSinceLevelLoad());
}

void BubbleSplatter::OnValidate() {
    if (!spriteRenderer) spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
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
