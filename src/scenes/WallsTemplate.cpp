#include "scenes/WallsTemplate.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/render/Color.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/ScreenLayout.h"
#include "shooter/BouncyWall.h"
#include "shooter/Walls.h"

namespace scenes {

namespace {

// Shots keep all their speed and none of it turns into spin or drag along the rail, so every
// rebound is the mirror the aim line draws.
constexpr engine::PhysicsMaterial2D RAIL_MATERIAL{.friction = 0.0f, .bounciness = 1.0f};
// Only the inner half of each rail is on screen: a faint cool glass tint marks the edge as
// something to bank shots off without framing the play field in a hard border.
constexpr engine::Color RAIL_TINT = engine::Color::FromHex(0xd6ecff, 0.14f);

engine::SceneObject& Rail(engine::Engine& engine, engine::SceneObject& root, std::string name,
                          const std::shared_ptr<engine::Sprite>& glass) {
    auto& rail = engine.CreateObject(std::move(name), &root.transform());
    rail.SetLayer(engine::Layers::Walls);
    rail.AddComponent<engine::BoxCollider2D>().SetSharedMaterial(RAIL_MATERIAL);
    rail.AddComponent<BouncyWall>();
    auto& look = rail.AddComponent<engine::SpriteRenderer>();
    look.sprite = glass;
    look.color = RAIL_TINT;
    return rail;
}

}  // namespace

engine::SceneObject& BuildWallsTemplate(engine::Engine& engine) {
    auto& root = engine.CreateTemplate("GameWalls");
    auto& walls = root.AddComponent<Walls>();
    walls.topInset = HUD_BAND_WORLD;
    const auto glass = engine::Sprite::Square();
    walls.left = Rail(engine, root, "Left", glass);
    walls.top = Rail(engine, root, "Top", glass);
    walls.right = Rail(engine, root, "Right", glass);
    walls.bottom = Rail(engine, root, "Bottom", glass);
    return root;
}

}  // namespace scenes
