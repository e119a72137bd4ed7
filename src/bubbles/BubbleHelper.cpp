#include "bubbles/BubbleHelper.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/IGetHitByBubbles.h"
#include "bubbles/LatticeSlot.h"
#include "bubbles/SourceBubble.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace {

glm::vec2 PlanePosition(const engine::Transform& transform) { return glm::vec2(transform.position()); }

float PlaneDistance(const engine::Transform& a, const engine::Transform& b) {
    return glm::length(PlanePosition(a) - PlanePosition(b));
}

engine::SceneObject& ObjectOf(IGetHitByBubbles& hittable) {
    return dynamic_cast<engine::Component&>(hittable).gameObject();
}

bool IsSource(IGetHitByBubbles& hittable) { return ObjectOf(hittable).GetComponent<SourceBubble>() != nullptr; }

float RadiusOf(const engine::SceneObject& object) {
    const auto* collider = object.GetComponent<engine::CircleCollider2D>();
    return collider ? collider->radius() : 0.0f;
}

/// Every collider within the reach of `object`'s centre (its own radius times 1.15): the touches
/// both the one-by-one search and the one-pass collection follow.
std::vector<engine::Collider2D*> CollidersTouching(const engine::SceneObject& object) {
    return engine::Physics2D::OverlapCircleAll(PlanePosition(object.transform()),
                                               RadiusOf(object) * BubbleHelper::NeighbourReachFactor);
}

OrderedBubbleSet ConnectedBubbles(Bubble& bubble, OrderedBubbleSet& except,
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
        for (Bubble* member : ConnectedBubbles(*candidate, except, formationBubbles)) unsorted.Add(member);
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

}  // namespace

std::vector<IGetHitByBubbles*> BubbleHelper::GetNeighboursOf(IGetHitByBubbles& node, BubbleFormation& formation) {
    std::vector<IGetHitByBubbles*> result;
    for (engine::Collider2D* collider : CollidersTouching(ObjectOf(node))) {
        auto* hittable = collider->gameObject().GetComponent<IGetHitByBubbles>();
        if (hittable && hittable->FormationAttachedTo() == &formation) result.push_back(hittable);
    }
    return result;
}

bool BubbleHelper::IsConnectedToSource(Bubble& bubble, BubbleFormation& formation) {
    std::deque<IGetHitByBubbles*> queue{&bubble};
    std::unordered_set<IGetHitByBubbles*> seen{&bubble};
    while (!queue.empty()) {
        IGetHitByBubbles* node = queue.front();
        queue.pop_front();
        if (IsSource(*node)) return true;
        for (IGetHitByBubbles* neighbour : GetNeighboursOf(*node, formation))
            if (seen.insert(neighbour).second) queue.push_back(neighbour);
    }
    return false;
}

OrderedBubbleSet BubbleHelper::GetDisconnectedBubbles(BubbleFormation& inFormation) {
    // Each bubble's own search asks "do the touches lead from me to a source?". Touches are not
    // symmetric (each node reaches out by its own radius), so the pass first gathers every touch
    // those searches could follow, asking the physics world once per node, and then walks them
    // backwards from the sources: whatever that reaches is connected. Each object's hittable
    // thing is looked up once.
    const std::vector<Bubble*> bubbles = inFormation.RemainingBubbles();
    struct Node {
        engine::SceneObject* object;
        bool member;  // a hittable thing of this formation: what a search may step onto
        bool source;
        bool queued;  // searched from (every bubble is) or stepped onto
    };
    std::vector<Node> nodes;
    nodes.reserve(bubbles.size() + 8);
    std::unordered_map<const engine::SceneObject*, int> ids;
    ids.reserve(bubbles.size() * 2);
    auto idOf = [&](engine::SceneObject& object) {
        auto [found, fresh] = ids.try_emplace(&object, 0);
        if (fresh) {
            const auto* hittable = object.GetComponent<IGetHitByBubbles>();
            const bool member = hittable && hittable->FormationAttachedTo() == &inFormation;
            found->second = static_cast<int>(nodes.size());
            nodes.push_back({&object, member, member && object.GetComponent<SourceBubble>(), false});
        }
        return found->second;
    };

    std::vector<int> work;
    work.reserve(bubbles.size() + 8);
    for (Bubble* bubble : bubbles) {
        const int id = idOf(bubble->gameObject());
        // A search starts at a bubble whichever formation it names; it ends at once on a source.
        nodes[static_cast<size_t>(id)].source = bubble->GetComponent<SourceBubble>() != nullptr;
        if (!nodes[static_cast<size_t>(id)].queued) {
            nodes[static_cast<size_t>(id)].queued = true;
            work.push_back(id);
        }
    }
    std::vector<std::pair<int, int>> touches;  // (touched, toucher)
    touches.reserve(bubbles.size() * 7);
    for (size_t i = 0; i < work.size(); ++i) {
        const int from = work[i];
        engine::SceneObject& object = *nodes[static_cast<size_t>(from)].object;
        // A search ends at a source, so a source's own touches never matter.
        if (nodes[static_cast<size_t>(from)].source) continue;
        for (engine::Collider2D* collider : CollidersTouching(object)) {
            const int to = idOf(collider->gameObject());
            Node& touched = nodes[static_cast<size_t>(to)];
            if (!touched.member) continue;
            touches.emplace_back(to, from);
            if (!touched.queued) {
                touched.queued = true;
                work.push_back(to);
            }
        }
    }

    // The touches grouped by the thing touched, then walked backwards from every source reached.
    std::vector<int> start(nodes.size() + 1, 0);
    for (const auto& touch : touches) ++start[static_cast<size_t>(touch.first) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<int> touchers(touches.size());
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& touch : touches)
        touchers[static_cast<size_t>(fill[static_cast<size_t>(touch.first)]++)] = touch.second;

    std::vector<char> connected(nodes.size(), 0);
    std::vector<int> frontier;
    for (size_t id = 0; id < nodes.size(); ++id)
        if (nodes[id].source && nodes[id].queued) {
            connected[id] = 1;
            frontier.push_back(static_cast<int>(id));
        }
    while (!frontier.empty()) {
        const auto node = static_cast<size_t>(frontier.back());
        frontier.pop_back();
        for (int k = start[node]; k < start[node + 1]; ++k) {
            const auto from = static_cast<size_t>(touchers[static_cast<size_t>(k)]);
            if (!connected[from]) {
                connected[from] = 1;
                frontier.push_back(static_cast<int>(from));
            }
        }
    }

    OrderedBubbleSet result;
    for (Bubble* bubble : bubbles)
        if (!connected[static_cast<size_t>(ids.at(&bubble->gameObject()))]) result.Add(bubble);
    return result;
}

OrderedBubbleSet BubbleHelper::GetConnectedBubblesTo(Bubble& bubble, BubbleFormation& formation,
                                                     OrderedBubbleSet& except) {
    // The formation does not change during the flood: walk its hierarchy once.
    return ConnectedBubbles(bubble, except, formation.RemainingBubbles());
}

void BubbleHelper::AttachBubbleToAnother(engine::Transform* toAttach, engine::Transform* attachTo) {
    if (!toAttach || !attachTo) return;
    toAttach->SetRotation(attachTo->rotation());
    const std::optional<glm::vec2> slot =
        LandingSlot(*attachTo, RadiusOf(toAttach->gameObject()), PlanePosition(*toAttach), toAttach);
    if (slot) toAttach->SetPosition({*slot, 0.0f});
}

std::optional<glm::vec2> BubbleHelper::LandingSlot(const engine::Transform& anchor, float shotRadius,
                                                   glm::vec2 touchedAt, const engine::Transform* shot) {
    // A slot is taken by another bubble lying in it; a source, a wall or the shot itself does not
    // take it. Every collider over the probe is looked at, so a bubble is never stacked on another
    // because the shot's own collider happened to be reported first.
    auto taken = [&](glm::vec2 slot) {
        for (engine::Collider2D* collider :
             engine::Physics2D::OverlapCircleAll(slot, shotRadius - LatticeSlot::ProbeShrink))
            if (collider->gameObject().GetComponent<Bubble>() && &collider->transform() != shot) return true;
        return false;
    };
    return LatticeSlot::NearestFree(PlanePosition(anchor), anchor.rotation(), RadiusOf(anchor.gameObject()), shotRadius,
                                    touchedAt, taken);
}

IGetHitByBubbles* BubbleHelper::GetClosestBubbleOf(Bubble& bubble, BubbleFormation& formation) {
    const float radius = RadiusOf(bubble.gameObject());
    IGetHitByBubbles* closest = nullptr;
    float closestKey = std::numeric_limits<float>::infinity();
    for (IGetHitByBubbles* candidate : formation.GetComponentsInChildren<IGetHitByBubbles>()) {
        engine::SceneObject& object = ObjectOf(*candidate);
        if (&object == &bubble.gameObject()) continue;
        const float key = PlaneDistance(object.transform(), bubble.transform()) - radius;
        if (key < closestKey) {
            closestKey = key;
            closest = candidate;
        }
    }
    return closest;
}
