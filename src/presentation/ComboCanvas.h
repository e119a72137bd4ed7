#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

/// Two frame images whose fill is eased every frame. The game keeps no combo count, so the fill
/// eases toward 0: the frames stay empty until something gives them a level to show.
class ComboCanvas : public engine::Behaviour<ComboCanvas> {
public:
    /// Share of the remaining fill covered per second of frame time.
    float lerpSpeed = 5.0f;
    engine::Ref<engine::Image> frameLeft;
    engine::Ref<engine::Image> frameRight;

    void Update() override;
};
