#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/PlayColumn.h"

/// On the root of the walls template: keeps its four wall children laid along the edges of the
/// play column (engine::Screen::playColumn), the ceiling `topInset` below the column's top so
/// nothing is played under the HUD. Fitted once when spawned; after that the root follows the
/// camera every frame and the walls are fitted again only when the column changes on screen.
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
    /// World units between the column's top edge and the ceiling's inner face: the HUD's band.
    float topInset = 0.0f;

    void Awake() override;
    /// After the tweens of the frame, so the walls frame the camera as it is drawn, glide included.
    void LateUpdate() override;

private:
    /// Lays each side and the floor 0.5 thick centred on a column edge and the ceiling with its
    /// inner face `topInset` below the top edge, from the camera as it stands now, and puts the
    /// root on the camera: the walls frame the view wherever the camera is when fitted.
    void AdjustWalls();

    engine::Ref<engine::Camera> _cam;
    engine::PlayColumn::Rect _lastColumn;
    engine::Transform* _transform = nullptr;      // our own: lives exactly as long as this component
    engine::Ref<engine::SceneObject> _camTransf;  // the camera's object, followed through its transform
};
