#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/Component.h"

class BubbleData;

/// The look of a bubble cut off from its source, on its way out of play: it is thrown a little up
/// and outwards, falls and tumbles, and bursts with the bubble's decal and particles once it
/// nears the bottom of the view or has fallen for `lifetime` seconds. Only a picture: the bubble
/// itself was popped, counted and removed when it was cut off.
class FallingBubble : public engine::Behaviour<FallingBubble> {
public:
    /// World units a second, at the start.
    glm::vec2 velocity{0.0f};
    /// Degrees a second, about the view's axis.
    float spin = 0.0f;
    /// World units a second squared, downwards.
    float gravity = 40.0f;
    /// Seconds of game time before it bursts wherever it is.
    float lifetime = 0.8f;
    /// It bursts once it falls this low in the view (0 bottom, 1 top): above the shooter and its
    /// magazine, so its decal never covers them.
    float burstViewportHeight = 0.28f;
    /// The colour it bursts in; without one it just goes.
    std::shared_ptr<const BubbleData> data;

    /// Throws the look of a bubble that stood at `at` in a formation centred at `formationCentre`:
    /// away from the centre and a little up, spinning the way it was thrown. Neighbours get
    /// slightly different throws (worked out from where they stood, not drawn from the game's
    /// random numbers), so a cut-off part breaks up as it falls instead of dropping as one lump.
    void Launch(glm::vec2 at, glm::vec2 formationCentre);
    /// The splatter and the burst where it is now, and the object goes at the end of the frame.
    void Burst();

    void Update() override;

private:
    float _age = 0.0f;
    bool _burst = false;
};
