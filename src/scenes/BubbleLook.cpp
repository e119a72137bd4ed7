#include "scenes/BubbleLook.h"

#include "bubbles/Bubble.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/MeshRenderer.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float BUBBLE_RADIUS = 0.5f;
constexpr float LIQUID_SCALE = 0.9f;
// The liquid's level: a little over half full reads as a filled glass at a glance.
constexpr float LIQUID_FILL = 0.62f;
// A source is the target: warm, clear glass that stands apart from every bubble colour.
constexpr Color SOURCE_GLASS = Color::FromHex(0xfff1c9);

}  // namespace

void MakeBubble(Engine& engine, SceneObject& bubble) {
    bubble.AddComponent<Bubble>();
    bubble.AddComponent<CircleCollider2D>().SetRadius(BUBBLE_RADIUS);

    SceneObject& container = engine.CreateObject("Container", &bubble.transform());
    auto& glass = container.AddComponent<MeshRenderer>();
    glass.mesh.kind = MeshKind::Bubble;
    glass.sortingOrder = SortingOrder::Glass;

    SceneObject& liquid = engine.CreateObject("Liquid", &container.transform());
    liquid.transform().SetLocalScale(glm::vec3(LIQUID_SCALE));
    auto& body = liquid.AddComponent<MeshRenderer>();
    body.mesh.kind = MeshKind::Liquid;
    body.material.SetVector(MeshRenderer::s_FillAmount, {0.0f, -LIQUID_FILL, 0.0f, 0.0f});
    body.sortingOrder = SortingOrder::Liquid;
}

void AddSourceGlass(Engine& engine, SceneObject& sourceBubble, float radius) {
    SceneObject& glassObject = engine.CreateObject("Glass", &sourceBubble.transform());
    glassObject.transform().SetLocalScale(glm::vec3(radius * 2.0f));
    auto& glass = glassObject.AddComponent<MeshRenderer>();
    glass.mesh.kind = MeshKind::Bubble;
    glass.material.color = SOURCE_GLASS;
    glass.sortingOrder = SortingOrder::SourceGlass;
}

}  // namespace scenes
