#pragma once
#include "platform/core/Component.h"

/// A level designer's aid on template sources; in the game it removes itself in the frame it is made.
class BubbleFormationSourceEditor : public engine::Behaviour<BubbleFormationSourceEditor> {
public:
    void Awake() override;
};
