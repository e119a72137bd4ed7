/*
 * Writes the identity rotation over the object's local one every frame.
 */
#include "presentation/DontRotate.h"

#include "platform/core/Transform.h"

void DontRotate::Awake() { _transform = &transform(); }

void DontRotate::Update() { _transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
