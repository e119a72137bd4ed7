#pragma once
#include <cstddef>
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// Shown when a level is lost and the player cannot (or did not) buy more shots: how far the player
/// got, as phases cleared of the level's. The stored progress is unchanged, so its button plays the
/// same level again.
class FailScreen : public engine::Behaviour<FailScreen> {
public:
    FailScreen() = default;
    FailScreen(engine::Ref<engine::Text> progressTextMesh, engine::Ref<engine::Text> hintTextMesh)
        : progressTextMesh(std::move(progressTextMesh)), hintTextMesh(std::move(hintTextMesh)) {}

    void Start() override;
    void TryAgainPressed();

    /// The two lines for a loss with `cleared` of `phases` phases cleared.
    static std::pair<std::string, std::string> Lines(size_t cleared, size_t phases);

private:
    engine::Ref<engine::Text> progressTextMesh;
    engine::Ref<engine::Text> hintTextMesh;
};
