#pragma once
#include <utility>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// Shown once a level is won: the gems it earned and the shots the player had left. The win has
/// already stored the new progress, so both of its buttons go on to the next level.
class WinScreen : public engine::Behaviour<WinScreen> {
public:
    WinScreen() = default;
    WinScreen(engine::Ref<engine::Text> currencyTextMesh, engine::Ref<engine::Text> bubblesRemainingTextMesh)
        : currencyTextMesh(std::move(currencyTextMesh)),
          bubblesRemainingTextMesh(std::move(bubblesRemainingTextMesh)) {}

    void Start() override;

    void TryAgainPressed();
    void NextPressed();

private:
    engine::Ref<engine::Text> currencyTextMesh;
    engine::Ref<engine::Text> bubblesRemainingTextMesh;
};
