#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

/// On the root of the walls template: keeps its four wall children laid along the edges of the
/// visible screen. Fitted once when spawned; after that the root follows the camera every frame
/// and the walls are fitted again only when the screen's pixel size changes.
///
/// The wall objects are expected to be unit boxes centred on their own position; fitting sets
/// their local scale to thickness and length. The scene must have a main camera when spawned.
class Walls : public engine::Behaviour<Walls> {
public:
    // The four wall objects, children of this root; set in the template.
    engine::Ref<engine::SceneObject> left;
    engine::Ref<engine::SceneObject> top;
    engine::Ref<engine::SceneObject> right;
    engine::Ref<engine::SceneObject> bottom;

    void Awake() override;
    /// After the tweens of the frame, so the walls frame the camera as it is drawn, glide included.
    void LateUpdate() override;

private:
    /// Lays each wall 0.5 thick centred on a screen edge, from the camera as it stands now, and
    /// puts the root on the camera: the walls frame the view wherever the camera is when fitted.
    void AdjustWalls();

    engine::Ref<engine::Camera> _cam;
    glm::ivec2 _lastScreenSize{0};
    engine::Transform* _transform = nullptr;      // our own: lives exactly as long as this component
    engine::Ref<engine::SceneObject> _camTransf;  // the camera's object, followed through its transform
};
