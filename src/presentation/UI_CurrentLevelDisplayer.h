#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// The level's label, written once before the first frame: the prefix and the level number. A
/// new level reloads the scene, so it never needs rewriting.
class UI_CurrentLevelDisplayer : public engine::Behaviour<UI_CurrentLevelDisplayer> {
public:
    std::string prefix = "Level ";
    engine::Ref<engine::Text> textMesh;

    void Start() override;
};
