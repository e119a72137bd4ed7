#pragma once
#include "platform/core/Component.h"

/// Marks its object (the root of its tree) to outlive scene loads. Objects carrying it pile up
/// if the scene that holds them is loaded again; one that must exist once sees to that itself.
class DontDestroyOnLoad : public engine::Behaviour<DontDestroyOnLoad> {
public:
    void Awake() override;
};
