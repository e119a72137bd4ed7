#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "bubbles/OrderedBubbleSet.h"

class Bubble;
class BubbleFormation;
class IGetHitByBubbles;

namespace engine {
class Transform;
}

/// Questions about bubbles and formations, asked of the live scene and physics world. Distances
/// are in the x-y plane; radii are the colliders' own, never scaled. A bubble popped this frame is
/// still in the scene and the physics world, so it still connects its neighbours.
class BubbleHelper {
public:
    /// Centres of one same-coloured group are closer than this (strictly).
    static constexpr float GroupReach = 1.25f;
    /// Things touch when the other's collider comes within this many own radii of a centre.
    static constexpr float NeighbourReachFactor = 1.15f;

    /// The same-colour group of `bubble` within `formation`: `bubble` first, the rest by increasing
    /// distance from it. `except` is the shared visited set; it ends holding the group (plus
    /// whatever it held on entry, which is also returned). Linear in the group (one physics query
    /// a bubble) plus one sort; a bubble of the formation that is not in the physics world (no
    /// circle collider, or a disabled one) joins no group.
    static OrderedBubbleSet GetConnectedBubblesTo(Bubble& bubble, BubbleFormation& formation, OrderedBubbleSet& except);

    /// The bubbles of `inFormation` that no chain of touching things of the formation links to a
    /// source bubble, in hierarchy order. One pass over the formation: the search runs backwards
    /// from the source bubbles over the same touches that IsConnectedToSource follows.
    static OrderedBubbleSet GetDisconnectedBubbles(BubbleFormation& inFormation);

    /// Whether a chain of touching things of `formation` leads from `bubble` to a source bubble.
    static bool IsConnectedToSource(Bubble& bubble, BubbleFormation& formation);

    /// Snaps `toAttach` onto the lattice around `attachTo`: it takes the anchor's rotation and moves
    /// to the free slot nearest to where it is (world z 0); with every slot taken it stays put.
    static void AttachBubbleToAnother(engine::Transform* toAttach, engine::Transform* attachTo);

    /// Where a shot of `shotRadius` that touches `anchor` with its centre at `touchedAt` lands: the
    /// lattice slot around the anchor (see LatticeSlot) nearest to the touch that no other bubble
    /// lies in; none when every slot is taken (the shot then stays where it touched). `shot`, when
    /// given, is the shot's own transform: its collider never takes a slot. A query of the physics
    /// world as it stands, shared by the snap and the aim line's landing ghost.
    static std::optional<glm::vec2> LandingSlot(const engine::Transform& anchor, float shotRadius, glm::vec2 touchedAt,
                                                const engine::Transform* shot);

    /// The hittable thing of `formation` nearest to `bubble` (by centre distance less `bubble`'s
    /// radius), or null.
    static IGetHitByBubbles* GetClosestBubbleOf(Bubble& bubble, BubbleFormation& formation);

private:
    /// The hittable things of `formation` whose colliders come within 1.15 radii of `node`'s centre,
    /// `node` itself normally among them.
    static std::vector<IGetHitByBubbles*> GetNeighboursOf(IGetHitByBubbles& node, BubbleFormation& formation);
};
