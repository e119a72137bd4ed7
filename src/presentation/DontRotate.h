#pragma once
#include "platform/core/Component.h"

/// Keeps its object upright relative to its parent: any rotation of its own, from an animation
/// or code, is undone every frame, while the parent's rotation still carries it.
class DontRotate : public engine::Behaviour<DontRotate> {
public:
    void Awake() override;
    void Update() override;

private:
    engine::Transform* _transform = nullptr;  // our own, which lives as long as this component
};
