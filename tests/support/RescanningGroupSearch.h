#pragma once
#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleHelper.h"
#include "bubbles/OrderedBubbleSet.h"
#include "platform/core/Transform.h"

namespace testing_support {

/// The same-colour group search as the game ran it before it walked the physics neighbours: every
/// step rescans the whole formation for candidates, recurses into each, and sorts the union of
/// what came back with everything visited by distance from its own bubble. Quadratic and more, but
/// its order is the one players have seen groups pop in, so the linear search is held to it.
class RescanningGroupSearch {
public:
    static OrderedBubbleSet Find(Bubble& bubble, BubbleFormation& formation, OrderedBubbleSet& except) {
        return Connected(bubble, except, formation.RemainingBubbles());
    }

private:
    static float PlaneDistance(const engine::Transform& a, const engine::Transform& b) {
        return glm::length(glm::vec2(a.position()) - glm::vec2(b.position()));
    }

    static OrderedBubbleSet Connected(Bubble& bubble, OrderedBubbleSet& except,
                                      const std::vector<Bubble*>& formationBubbles) {
        except.Add(&bubble);
        const auto& colour = bubble.Data();
        std::vector<Bubble*> candidates;
        for (Bubble* other : formationBubbles)
            if (!except.Contains(other) && other->Data() == colour &&
                PlaneDistance(other->transform(), bubble.transform()) < BubbleHelper::GroupReach)
                candidates.push_back(other);

        OrderedBubbleSet unsorted;
        for (Bubble* candidate : candidates)
            for (Bubble* member : Connected(*candidate, except, formationBubbles)) unsorted.Add(member);
        for (Bubble* member : except) unsorted.Add(member);

        std::vector<Bubble*> order = unsorted.Items();
        std::vector<float> distance(order.size());
        std::vector<size_t> index(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            distance[i] = PlaneDistance(order[i]->transform(), bubble.transform());
            index[i] = i;
        }
        std::stable_sort(index.begin(), index.end(), [&](size_t a, size_t b) { return distance[a] < distance[b]; });
        OrderedBubbleSet result;
        for (size_t i : index) result.Add(order[i]);
        return result;
    }
};

}  // namespace testing_support
