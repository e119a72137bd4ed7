/*
 * Creates a child object with a tinted sprite in one call, returning its renderer so the caller
 * can adjust it further.
 */
#include "scenes/SpritePiece.h"

#include <glm/gtc/quaternion.hpp>

namespace scenes {

engine::SpriteRenderer& AddSpritePiece(engine::Engine& engine, engine::SceneObject& parent, const char* name,
                                       std::shared_ptr<engine::Sprite> sprite, glm::vec3 at, glm::vec3 scale,
                                       engine::Color color, int order, float degrees) {
    engine::SceneObject& object = engine.CreateObject(name, &parent.transform());
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalScale(scale);
    // Zero degrees leaves the new object's rotation untouched; other angles turn it about z, in
    // the plane of the sprite.
    if (degrees != 0.0f)
        object.transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
    auto& look = object.AddComponent<engine::SpriteRenderer>();
    look.sprite = std::move(sprite);
    look.color = color;
    look.sortingOrder = order;
    return look;
}

}  // namespace scenes
