#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Bubble;

/// A level designer's aid on template bubbles. Its work is done while a formation is edited; in
/// the game it removes itself in the frame it is made and changes nothing.
class BubbleEditor : public engine::Behaviour<BubbleEditor> {
public:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<Bubble> _bubble;
    glm::vec3 _lastPosition{0.0f};
};
