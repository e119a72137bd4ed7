#pragma once
#include "platform/core/Component.h"

/// In the Level scene the editor plays its drafts in: Esc or F5 goes back to the editor, which
/// finds everything as it was (the session holds it).
class PlayAtOnce : public engine::Behaviour<PlayAtOnce> {
public:
    /// The editor's scene, by name.
    static constexpr const char* EDITOR_SCENE = "Editor";
    void Update() override;
};
