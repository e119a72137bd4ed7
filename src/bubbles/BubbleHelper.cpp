#include "bubbles/BubbleHelper.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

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
    // One walk over the group, each bubble asking the physics world once for its neighbours, then
    // one sort. The order is the one the group has always popped in: nearest to `bubble` first,
    // and bubbles exactly as far (common on an unturned lattice) in the order of a depth-first walk
    // that steps to the unvisited neighbours in hierarchy order, each step's own group coming out
    // nearest first from that step's bubble. So the walk keeps its steps as a tree, each with how
    // many bubbles had been met when it ended, and a tie is decided by going down that tree.
    struct Node {
        Bubble* bubble;
        glm::vec2 at;
        float distance;  // from `bubble`
        int entry;       // place in `except`, or -1 while not met
        int neighbours;  // first of its neighbours in `adjacency`, or -1 before its query
        int neighbourCount;
    };
    // The formation's bubbles first, in hierarchy order, so that a node's id is its rank there.
    const std::vector<Bubble*> members = formation.RemainingBubbles();
    const glm::vec2 start = PlanePosition(bubble.transform());
    std::vector<Node> nodes;
    nodes.reserve(members.size() + except.size() + 1);
    std::unordered_map<const engine::SceneObject*, int> ids;
    ids.reserve((members.size() + except.size() + 1) * 2);
    auto idOf = [&](Bubble& b) {
        auto [found, fresh] = ids.try_emplace(&b.gameObject(), 0);
        if (fresh) {
            found->second = static_cast<int>(nodes.size());
            const glm::vec2 at = PlanePosition(b.transform());
            nodes.push_back({&b, at, glm::length(at - start), -1, -1, 0});
        }
        return found->second;
    };
    // The query must reach every centre within the reach, whatever the other's size.
    float smallestRadius = std::numeric_limits<float>::infinity();
    for (Bubble* member : members) {
        idOf(*member);
        smallestRadius = std::min(smallestRadius, RadiusOf(member->gameObject()));
    }
    const auto memberCount = static_cast<int>(members.size());
    const float queryRadius = GroupReach - std::clamp(smallestRadius, 0.0f, GroupReach);
    int held = 0;
    for (Bubble* member : except) nodes[static_cast<size_t>(idOf(*member))].entry = held++;

    // Same-coloured bubbles of the formation whose centres lie strictly within the reach, in
    // hierarchy order.
    std::vector<int> adjacency;
    adjacency.reserve(members.size() * 6);
    std::vector<int> found;
    auto neighboursOf = [&](int id) {
        if (nodes[static_cast<size_t>(id)].neighbours < 0) {
            Bubble& centre = *nodes[static_cast<size_t>(id)].bubble;
            found.clear();
            for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(
                     nodes[static_cast<size_t>(id)].at, queryRadius, engine::Physics2D::AllLayers)) {
                const auto other = ids.find(&collider->gameObject());
                if (other == ids.end() || other->second >= memberCount || other->second == id) continue;
                const Node& node = nodes[static_cast<size_t>(other->second)];
                if (node.bubble->Data() == centre.Data() &&
                    PlaneDistance(node.bubble->transform(), centre.transform()) < GroupReach)
                    found.push_back(other->second);
            }
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
            Node& node = nodes[static_cast<size_t>(id)];
            node.neighbours = static_cast<int>(adjacency.size());
            node.neighbourCount = static_cast<int>(found.size());
            adjacency.insert(adjacency.end(), found.begin(), found.end());
        }
        return std::make_pair(nodes[static_cast<size_t>(id)].neighbours, nodes[static_cast<size_t>(id)].neighbourCount);
    };

    struct Step {
        int node;
        int firstChild;
        int childCount;
        int metAtEnd;  // how many bubbles `except` held when the step ended
    };
    std::vector<Step> steps{{idOf(bubble), 0, 0, 0}};
    steps.reserve(members.size() * 3 + 1);
    std::vector<std::pair<int, int>> path;  // (step, children begun)
    auto begin = [&](int step) {
        const int id = steps[static_cast<size_t>(step)].node;
        if (except.Add(nodes[static_cast<size_t>(id)].bubble))
            nodes[static_cast<size_t>(id)].entry = static_cast<int>(except.size()) - 1;
        // The neighbours not met yet when the step begins, each a step of its own even when an
        // earlier sibling meets it first.
        const auto [first, count] = neighboursOf(id);
        const int firstChild = static_cast<int>(steps.size());
        for (int k = first; k < first + count; ++k)
            if (nodes[static_cast<size_t>(adjacency[static_cast<size_t>(k)])].entry < 0)
                steps.push_back({adjacency[static_cast<size_t>(k)], 0, 0, 0});
        steps[static_cast<size_t>(step)].firstChild = firstChild;
        steps[static_cast<size_t>(step)].childCount = static_cast<int>(steps.size()) - firstChild;
        path.emplace_back(step, 0);
    };
    begin(0);
    while (!path.empty()) {
        auto& [step, begun] = path.back();
        if (begun < steps[static_cast<size_t>(step)].childCount) {
            const int child = steps[static_cast<size_t>(step)].firstChild + begun++;
            begin(child);
        } else {
            steps[static_cast<size_t>(step)].metAtEnd = static_cast<int>(except.size());
            path.pop_back();
        }
    }

    // The first child of `step` whose end had met the bubble; childCount when none had.
    auto childHolding = [&](const Step& step, int entry) {
        int j = 0;
        while (j < step.childCount &&
               steps[static_cast<size_t>(step.firstChild) + static_cast<size_t>(j)].metAtEnd <= entry)
            ++j;
        return j;
    };
    auto nearerFirst = [&](int x, int y) {
        const Node& a = nodes[static_cast<size_t>(x)];
        const Node& b = nodes[static_cast<size_t>(y)];
        if (a.distance != b.distance) return a.distance < b.distance;
        for (size_t s = 0;;) {
            const Step& step = steps[s];
            if (s != 0) {
                const glm::vec2 centre = nodes[static_cast<size_t>(step.node)].at;
                const float da = glm::length(a.at - centre), db = glm::length(b.at - centre);
                if (da != db) return da < db;
            }
            const int ja = childHolding(step, a.entry), jb = childHolding(step, b.entry);
            if (ja != jb) return ja < jb;
            if (ja == step.childCount) return a.entry < b.entry;
            s = static_cast<size_t>(step.firstChild) + static_cast<size_t>(ja);
        }
    };
    std::vector<int> order;
    order.reserve(except.size());
    for (size_t id = 0; id < nodes.size(); ++id)
        if (nodes[id].entry >= 0) order.push_back(static_cast<int>(id));
    std::sort(order.begin(), order.end(), nearerFirst);
    OrderedBubbleSet result;
    for (int id : order) result.Add(nodes[static_cast<size_t>(id)].bubble);
    return result;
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
