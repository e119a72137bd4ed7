#pragma once
#include <functional>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

/// The lattice a shot snaps onto: the ring of slots around the bubble it touched, for any pair of
/// radii. Pure geometry; what takes a slot is the caller's question. The snap and the aim line's
/// landing ghost both come through here, so the ghost stands where the shot will land.
class LatticeSlot {
public:
    /// A slot is taken by a bubble that a shot lying in it would overlap by more than this; the
    /// anchor itself and the slot's lattice neighbours never do.
    static constexpr float ProbeShrink = 0.05f;

    /// How many slots ring an anchor of `anchorRadius` for a shot of `shotRadius`: as many as fit
    /// touching the anchor without two overlapping (six for equal radii, nine for a shot of 0.5
    /// around 1.0).
    static int Count(float anchorRadius, float shotRadius);

    /// Slot `index`'s centre: touching the anchor (its centre anchorRadius + shotRadius away), at
    /// `index` equal steps of a full turn from the anchor's own x axis, turned with the anchor.
    static glm::vec2 Centre(glm::vec2 anchor, const glm::quat& turn, float anchorRadius, float shotRadius, int index);

    /// The slot nearest to `touchedAt` for which `taken` says no (a tie goes to the lower index);
    /// none when every slot is taken.
    static std::optional<glm::vec2> NearestFree(glm::vec2 anchor, const glm::quat& turn, float anchorRadius,
                                                float shotRadius, glm::vec2 touchedAt,
                                                const std::function<bool(glm::vec2 slot)>& taken);
};
