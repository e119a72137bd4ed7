#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/ui/Text.h"

/// A label that whoever spawns it fills in.
class UI_FloatingText : public engine::Behaviour<UI_FloatingText> {
public:
    engine::Ref<engine::Text> textMesh;

    void Initialize(const std::string& text, const engine::Color& textColor);
};
