#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleHelper.h"
#include "bubbles/LatticeSlot.h"
#include "bubbles/SourceBubble.h"
#include "data/AssetLoader.h"
#include "data/BubbleData.h"
#include "data/GameAssets.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"
#include "support/RescanningGroupSearch.h"

namespace {

using engine::SceneObject;
using testing_support::EngineFixture;

/// Formations made by hand, never stepped: their colliders are static world colliders at exactly
/// the positions given, which is all the queries look at.
class BubbleHelperTest : public EngineFixture {
protected:
    std::shared_ptr<const BubbleData> red = std::make_shared<BubbleData>();
    std::shared_ptr<const BubbleData> blue = std::make_shared<BubbleData>();

    BubbleFormation& MakeFormation(glm::vec2 at = {0.0f, 0.0f}) {
        SceneObject& root = Make("Formation");
        root.transform().SetPosition({at, 0.0f});
        return root.AddComponent<BubbleFormation>();
    }
    Bubble& AddBubble(BubbleFormation& formation, glm::vec2 world, const std::shared_ptr<const BubbleData>& colour,
                      float radius = 0.5f) {
        SceneObject& object = Make("Bubble");
        object.transform().SetPosition({world, 0.0f});
        object.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
        auto& bubble = object.AddComponent<Bubble>();
        bubble.Initialize(colour);
        formation.AttachBubble(bubble);
        return bubble;
    }
    SourceBubble& AddSource(BubbleFormation& formation, glm::vec2 world, float radius = 1.0f) {
        SceneObject& object = Make("SourceBubble", &formation.transform());
        object.transform().SetPosition({world, 0.0f});
        object.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
        auto& source = object.AddComponent<SourceBubble>();
        source.FormationAttachedTo() = formation;
        return source;
    }
    /// A free bubble (not attached to anything), as a shot that has just touched.
    Bubble& Loose(glm::vec3 at, float radius = 0.5f) {
        SceneObject& object = Make("Shot");
        object.transform().SetPosition(at);
        object.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
        return object.AddComponent<Bubble>();
    }
    static std::vector<glm::vec2> Positions(const OrderedBubbleSet& set) {
        std::vector<glm::vec2> out;
        for (Bubble* b : set) out.emplace_back(b->transform().position());
        return out;
    }
};

glm::vec2 Polar(float degrees, float distance) {
    const float r = glm::radians(degrees);
    return {std::cos(r) * distance, std::sin(r) * distance};
}

// ---------------------------------------------------------------------------------------------
// The lattice snap

TEST_F(BubbleHelperTest, ASnapTakesTheFreeSlotNearestToTheTouch) {
    struct Case {
        const char* name;
        float anchorRadius;
        float anchorTurn;           // degrees about z
        std::vector<int> occupied;  // slots holding another bubble
        bool sourceOnSlotZero;      // a source bubble (not a Bubble) lying in slot 0
        float touchAngle;           // where the shot touched, in world degrees around the anchor
        float touchDistance;        // how far from the anchor's centre
        glm::vec2 expected;         // offset from the anchor
    };
    const float s = std::sqrt(3.0f) / 2.0f;
    const std::vector<Case> cases = {
        {"nearest slot", 0.5f, 0.0f, {}, false, 10.0f, 1.0f, {1.0f, 0.0f}},
        {"nearer to one of two slots", 0.5f, 0.0f, {}, false, 91.0f, 1.0f, {-0.5f, s}},
        // Far straight below, the two lower slots are exactly as far (to the last bit).
        {"a tie between slots goes to the lower one", 0.5f, 0.0f, {}, false, 270.0f, 60.0f, {-0.5f, -s}},
        {"a taken slot passes to the next nearest", 0.5f, 0.0f, {0}, false, 10.0f, 1.0f, {0.5f, s}},
        {"a source lying in a slot does not take it", 0.5f, 0.0f, {}, true, 10.0f, 1.0f, {1.0f, 0.0f}},
        {"the lattice turns with the anchor", 0.5f, 90.0f, {}, false, 95.0f, 1.0f, {0.0f, 1.0f}},
        // Seven slots fit round a 0.7 anchor, each touching it (1.2 from its centre).
        {"around another size the slots touch the anchor",
         0.7f,
         0.0f,
         {},
         false,
         40.0f,
         1.2f,
         Polar(360.0f / 7.0f, 1.2f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BubbleFormation& formation = MakeFormation();
        const glm::vec2 anchorAt{10.0f, 5.0f};
        Bubble& anchor = AddBubble(formation, anchorAt, red, c.anchorRadius);
        anchor.transform().SetEulerAngles({0.0f, 0.0f, c.anchorTurn});
        for (int slot : c.occupied)
            AddBubble(formation, anchorAt + Polar(c.anchorTurn + 60.0f * static_cast<float>(slot), 1.0f), blue);
        if (c.sourceOnSlotZero) AddSource(formation, anchorAt + Polar(c.anchorTurn, 1.0f), 0.5f);
        Bubble& shot = Loose({anchorAt + Polar(c.touchAngle, c.touchDistance), 0.0f});

        BubbleHelper::AttachBubbleToAnother(&shot.transform(), &anchor.transform());

        const glm::vec3 at = shot.transform().position();
        EXPECT_NEAR(at.x - anchorAt.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y - anchorAt.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(shot.transform().eulerAngles().z, anchor.transform().eulerAngles().z, 1e-3f);
        engine.Destroy(formation.gameObject());
        engine.Destroy(shot.gameObject());
        for (auto* b : engine.FindObjectsOfType<Bubble>()) engine.Destroy(b->gameObject());
        Step();
    }
}

TEST_F(BubbleHelperTest, AnyPairOfRadiiGetsARingOfTouchingSlotsAndTakenOnesAreSkipped) {
    struct Case {
        float anchorRadius;
        float shotRadius;
        int slots;  // as many as fit touching the anchor without overlapping each other
    };
    const Case cases[] = {{0.5f, 0.5f, 6},  {0.7f, 0.5f, 7},  {1.0f, 0.5f, 9},
                          {1.2f, 0.5f, 10}, {1.4f, 0.5f, 11}, {0.5f, 1.0f, 4}};
    const glm::vec2 anchorAt{-4.0f, 7.0f};
    const float turn = 17.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchorRadius << ", shot " << c.shotRadius);
        ASSERT_EQ(LatticeSlot::Count(c.anchorRadius, c.shotRadius), c.slots);
        const float reach = c.anchorRadius + c.shotRadius;
        const float step = 360.0f / static_cast<float>(c.slots);
        // The ring is full: neighbours a shot's diameter apart at least, and one more would overlap.
        EXPECT_GE(2.0f * reach * std::sin(glm::radians(step / 2.0f)), 2.0f * c.shotRadius - 1e-4f);
        EXPECT_LT(2.0f * reach * std::sin(glm::radians(180.0f / static_cast<float>(c.slots + 1))), 2.0f * c.shotRadius);

        for (const int slot : {0, 2}) {
            for (const bool occupied : {false, true}) {
                SCOPED_TRACE(testing::Message() << "touch nearest slot " << slot << (occupied ? ", taken" : ""));
                BubbleFormation& formation = MakeFormation();
                Bubble& anchor = AddBubble(formation, anchorAt, red, c.anchorRadius);
                anchor.transform().SetEulerAngles({0.0f, 0.0f, turn});
                const float slotAngle = turn + step * static_cast<float>(slot);
                if (occupied) AddBubble(formation, anchorAt + Polar(slotAngle, reach), blue, c.shotRadius);
                // A little past the slot's direction (counter-clockwise): the next nearest slot is
                // the one after it.
                Bubble& shot = Loose({anchorAt + Polar(slotAngle + 0.2f * step, reach + 0.01f), 0.0f}, c.shotRadius);

                BubbleHelper::AttachBubbleToAnother(&shot.transform(), &anchor.transform());

                const glm::vec2 expected = anchorAt + Polar(slotAngle + (occupied ? step : 0.0f), reach);
                const glm::vec2 at(shot.transform().position());
                EXPECT_NEAR(at.x, expected.x, 1e-4f);
                EXPECT_NEAR(at.y, expected.y, 1e-4f);
                EXPECT_NEAR(glm::distance(at, anchorAt), reach, 1e-4f) << "the landed shot touches its anchor";
                engine.Destroy(formation.gameObject());
                engine.Destroy(shot.gameObject());
                for (auto* b : engine.FindObjectsOfType<Bubble>()) engine.Destroy(b->gameObject());
                Step();
            }
        }
    }
}

// Every shipped formation is laid on the hexagonal lattice of unit spacing: a shot touching any of
// its bubbles lands on the free lattice neighbour nearest to the touch, as it always has.
TEST_F(BubbleHelperTest, OnShippedFormationsAShotLandsOnTheNearestFreeLatticeNeighbour) {
    GameAssets assets;
    ASSERT_EQ(AssetLoader::ErrorCount(AssetLoader::Load(testing_support::ShippedAssets(), assets)), 0u);
    std::set<std::string> seen;
    int snaps = 0;
    for (const auto& [name, phase] : assets.phases)
        for (const PhaseAsset::Placement& placement : phase.formations) {
            const FormationAsset& record = placement.formation;
            if (!seen.insert(record.name).second) continue;
            SCOPED_TRACE(record.name);
            BubbleFormation& formation = MakeFormation();
            std::vector<Bubble*> bubbles;
            for (const FormationAsset::Bubble& b : record.bubbles)
                bubbles.push_back(&AddBubble(formation, b.position, red));
            for (const FormationAsset::SourceBubble& sb : record.source.bubbles)
                AddSource(formation, record.source.position + sb.offset, sb.radius);
            auto occupied = [&](glm::vec2 p) {
                return std::any_of(record.bubbles.begin(), record.bubbles.end(), [&](const FormationAsset::Bubble& b) {
                    return glm::distance(b.position, p) < 0.95f;
                });
            };
            for (Bubble* anchor : bubbles) {
                const glm::vec2 centre(anchor->transform().position());
                for (int k = 0; k < 6; ++k) {
                    const glm::vec2 touch = centre + Polar(60.0f * static_cast<float>(k) + 13.0f, 1.0f);
                    std::optional<glm::vec2> expected;
                    for (int j = 0; j < 6; ++j) {
                        const glm::vec2 neighbour = centre + Polar(60.0f * static_cast<float>(j), 1.0f);
                        if (!occupied(neighbour) &&
                            (!expected || glm::distance(neighbour, touch) < glm::distance(*expected, touch) - 1e-4f))
                            expected = neighbour;
                    }
                    const std::optional<glm::vec2> got =
                        BubbleHelper::LandingSlot(anchor->transform(), 0.5f, touch, nullptr);
                    ASSERT_EQ(got.has_value(), expected.has_value())
                        << "around (" << centre.x << ", " << centre.y << ")";
                    if (got) {
                        EXPECT_NEAR(got->x, expected->x, 1e-4f);
                        EXPECT_NEAR(got->y, expected->y, 1e-4f);
                    }
                    ++snaps;
                }
            }
            for (auto* b : engine.FindObjectsOfType<Bubble>()) engine.Destroy(b->gameObject());
            engine.Destroy(formation.gameObject());
            Step();
        }
    EXPECT_GT(snaps, 600);
}

TEST_F(BubbleHelperTest, WithEverySlotTakenTheShotStaysWhereItTouchedButTurnsWithTheAnchor) {
    BubbleFormation& formation = MakeFormation();
    Bubble& anchor = AddBubble(formation, {0.0f, 0.0f}, red);
    anchor.transform().SetEulerAngles({0.0f, 0.0f, 20.0f});
    for (int slot = 0; slot < 6; ++slot)
        AddBubble(formation, Polar(20.0f + 60.0f * static_cast<float>(slot), 1.0f), blue);
    Bubble& shot = Loose({0.3f, -0.9f, -1.0f});

    BubbleHelper::AttachBubbleToAnother(&shot.transform(), &anchor.transform());

    EXPECT_EQ(shot.transform().position(), glm::vec3(0.3f, -0.9f, -1.0f));
    EXPECT_NEAR(shot.transform().eulerAngles().z, 20.0f, 1e-3f);
}

TEST_F(BubbleHelperTest, ASnappedBubbleLiesAtDepthZeroWhateverTheDepths) {
    BubbleFormation& formation = MakeFormation();
    Bubble& anchor = AddBubble(formation, {0.0f, 0.0f}, red);
    anchor.transform().SetPosition({0.0f, 0.0f, 3.0f});
    Bubble& shot = Loose({1.0f, 0.1f, -2.0f});
    BubbleHelper::AttachBubbleToAnother(&shot.transform(), &anchor.transform());
    EXPECT_EQ(shot.transform().position().z, 0.0f);
    // Its own collider lying in the slot does not take it: a second snap finds the same place.
    const glm::vec3 first = shot.transform().position();
    BubbleHelper::AttachBubbleToAnother(&shot.transform(), &anchor.transform());
    EXPECT_EQ(shot.transform().position(), first);
}

// ---------------------------------------------------------------------------------------------
// Same-colour groups

TEST_F(BubbleHelperTest, GroupCentresMustBeStrictlyCloserThanTheReach) {
    for (float gap : {1.25f, std::nextafter(1.25f, 0.0f)}) {
        SCOPED_TRACE(gap);
        BubbleFormation& formation = MakeFormation();
        Bubble& a = AddBubble(formation, {0.0f, 0.0f}, red);
        AddBubble(formation, {gap, 0.0f}, red);
        OrderedBubbleSet visited;
        EXPECT_EQ(BubbleHelper::GetConnectedBubblesTo(a, formation, visited).size(), gap < 1.25f ? 2u : 1u);
        for (auto* b : engine.FindObjectsOfType<Bubble>()) engine.Destroy(b->gameObject());
        engine.Destroy(formation.gameObject());
        Step();
    }
}

TEST_F(BubbleHelperTest, AGroupFollowsItsColourOnlyAndComesOutNearestFirst) {
    BubbleFormation& formation = MakeFormation();
    // A red row broken by a blue bubble, and a red chain going round above it.
    Bubble& start = AddBubble(formation, {0.0f, 0.0f}, red);
    AddBubble(formation, {1.0f, 0.0f}, blue);
    AddBubble(formation, {2.0f, 0.0f}, red);  // only reachable round the top
    AddBubble(formation, {0.5f, 0.866f}, red);
    AddBubble(formation, {1.5f, 0.866f}, red);
    AddBubble(formation, {-1.0f, 0.0f}, red);
    Bubble& lonely = AddBubble(formation, {5.0f, 0.0f}, red);  // too far from all of them
    OrderedBubbleSet visited;
    const OrderedBubbleSet group = BubbleHelper::GetConnectedBubblesTo(start, formation, visited);

    const std::vector<glm::vec2> got = Positions(group);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got.front(), glm::vec2(0.0f, 0.0f));
    for (size_t i = 1; i < got.size(); ++i) EXPECT_LE(glm::length(got[i - 1]), glm::length(got[i]));
    EXPECT_EQ(got.back(), glm::vec2(2.0f, 0.0f));
    EXPECT_EQ(visited.size(), 5u);

    // Alone: the group is the bubble itself.
    OrderedBubbleSet fresh;
    EXPECT_EQ(BubbleHelper::GetConnectedBubblesTo(lonely, formation, fresh).size(), 1u);
}

TEST_F(BubbleHelperTest, AGroupComesOutInTheOrderOfTheRescanningSearchTiesIncluded) {
    // Random patches of a hexagonal lattice in two or three colours: unturned (many bubbles exactly
    // as far from the start, so the tie order shows), turned, or shaken off the lattice, with gaps,
    // bubbles at exactly the reach, another formation's bubbles among them, bubbles popped this
    // frame, and a visited set that already holds an earlier group.
    std::shared_ptr<const BubbleData> green = std::make_shared<BubbleData>();
    engine::RandomGenerator& random = engine.random();
    int searches = 0, tiedSearches = 0, grouped = 0;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        BubbleFormation& formation = MakeFormation();
        BubbleFormation& neighbour = MakeFormation();
        const int shape = trial % 3;  // unturned, turned, shaken
        const float turn = shape == 1 ? random.Range(0.0f, 360.0f) : 0.0f;
        const int colours = random.Range(2, 4);
        const int side = random.Range(3, 9);
        const glm::vec2 origin{random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f)};
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column) {
                if (random.Range(0, 7) == 0) continue;  // a gap
                glm::vec2 at{column + 0.5f * static_cast<float>(row % 2), static_cast<float>(row) * std::sqrt(0.75f)};
                if (shape == 2) at += glm::vec2(random.Range(-0.15f, 0.15f), random.Range(-0.15f, 0.15f));
                const float c = std::cos(glm::radians(turn)), s = std::sin(glm::radians(turn));
                at = origin + glm::vec2(c * at.x - s * at.y, s * at.x + c * at.y);
                const int pick = random.Range(0, colours);
                const auto& colour = pick == 0 ? red : pick == 1 ? blue : green;
                AddBubble(random.Range(0, 12) == 0 ? neighbour : formation, at, colour);
            }
        // Two more at exactly the reach from a bubble and just inside it.
        const std::vector<Bubble*> placed = formation.RemainingBubbles();
        if (!placed.empty()) {
            const glm::vec2 from{placed.back()->transform().position()};
            AddBubble(formation, from + glm::vec2(0.0f, -BubbleHelper::GroupReach), placed.back()->Data());
            AddBubble(formation, from + glm::vec2(std::nextafter(BubbleHelper::GroupReach, 0.0f), 0.0f),
                      placed.back()->Data());
        }
        for (Bubble* b : formation.RemainingBubbles())
            if (random.Range(0, 15) == 0) engine.Destroy(b->gameObject());

        OrderedBubbleSet earlier;
        const std::vector<Bubble*> bubbles = formation.RemainingBubbles();
        for (Bubble* start : bubbles) {
            OrderedBubbleSet visited = earlier, oracleVisited = earlier;
            const OrderedBubbleSet got = BubbleHelper::GetConnectedBubblesTo(*start, formation, visited);
            const OrderedBubbleSet expected =
                testing_support::RescanningGroupSearch::Find(*start, formation, oracleVisited);
            ASSERT_EQ(got.Items(), expected.Items());
            ASSERT_EQ(visited.Items(), oracleVisited.Items());
            ++searches;
            grouped += got.size() > 2 ? 1 : 0;
            const glm::vec2 centre{start->transform().position()};
            for (size_t i = 1; i + 1 < got.size(); ++i)
                if (glm::length(glm::vec2(got.Items()[i]->transform().position()) - centre) ==
                    glm::length(glm::vec2(got.Items()[i + 1]->transform().position()) - centre)) {
                    ++tiedSearches;
                    break;
                }
            // Every fourth search carries its group into the next one's visited set.
            if (searches % 4 == 0) earlier = got;
        }

        for (auto* b : engine.FindObjectsOfType<Bubble>()) engine.Destroy(b->gameObject());
        engine.Destroy(formation.gameObject());
        engine.Destroy(neighbour.gameObject());
        Step();
    }
    // Worth something only if groups were big and ties common.
    EXPECT_GT(grouped, 400);
    EXPECT_GT(tiedSearches, 300);
}

// ---------------------------------------------------------------------------------------------
// Hanging on the source

TEST_F(BubbleHelperTest, OnlyTouchesWithinTheFormationLeadToItsSource) {
    BubbleFormation& formation = MakeFormation();
    BubbleFormation& other = MakeFormation();
    AddSource(formation, {0.0f, 0.0f});
    Bubble& touching = AddBubble(formation, {1.5f, 0.0f}, red);  // 1.5 from a source of radius 1
    Bubble& chained = AddBubble(formation, {2.5f, 0.0f}, blue);
    // A bubble whose only way to the source runs through the other formation's bubble.
    AddBubble(other, {0.0f, 1.5f}, red);
    Bubble& viaOther = AddBubble(formation, {0.0f, 2.5f}, red);

    EXPECT_TRUE(BubbleHelper::IsConnectedToSource(touching, formation));
    EXPECT_TRUE(BubbleHelper::IsConnectedToSource(chained, formation));
    EXPECT_FALSE(BubbleHelper::IsConnectedToSource(viaOther, formation));
    EXPECT_EQ(BubbleHelper::GetDisconnectedBubbles(formation).Items(), std::vector<Bubble*>{&viaOther});
}

TEST_F(BubbleHelperTest, WithoutItsSourceEveryBubbleOfAFormationIsCutOff) {
    BubbleFormation& formation = MakeFormation();
    Bubble& a = AddBubble(formation, {0.0f, 0.0f}, red);
    Bubble& b = AddBubble(formation, {1.0f, 0.0f}, red);
    EXPECT_EQ(BubbleHelper::GetDisconnectedBubbles(formation).Items(), (std::vector<Bubble*>{&a, &b}));
}

/// The search every bubble runs on its own, written out step by step from the rule: breadth first
/// over the hittable things of the formation whose colliders come within 1.15 own radii of a
/// node's centre, until a source bubble is reached.
bool ReachesSourceOneByOne(Bubble& start, BubbleFormation& formation) {
    std::deque<SceneObject*> queue{&start.gameObject()};
    std::set<SceneObject*> seen{&start.gameObject()};
    while (!queue.empty()) {
        SceneObject* node = queue.front();
        queue.pop_front();
        if (node->GetComponent<SourceBubble>()) return true;
        const float radius = node->GetComponent<engine::CircleCollider2D>()->radius();
        for (engine::Collider2D* collider :
             engine::Physics2D::OverlapCircleAll(glm::vec2(node->transform().position()), radius * 1.15f)) {
            SceneObject* other = &collider->gameObject();
            auto* hittable = other->GetComponent<IGetHitByBubbles>();
            if (!hittable || hittable->FormationAttachedTo() != &formation) continue;
            if (seen.insert(other).second) queue.push_back(other);
        }
    }
    return false;
}

TEST_F(BubbleHelperTest, TheOnePassCollectionFindsWhatEveryBubblesOwnSearchFinds) {
    // Random formations that stress where a single pass could go wrong: several sources, sources
    // of radius 1 and of a bubble's size, bubbles of other sizes (touches are not symmetric then),
    // another formation's bubbles in between, bubbles popped this frame, and gaps of exactly the
    // reach between centres.
    engine::RandomGenerator& random = engine.random();
    int cutOff = 0, kept = 0;
    for (int trial = 0; trial < 160; ++trial) {
        SCOPED_TRACE(trial);
        BubbleFormation& formation = MakeFormation();
        BubbleFormation& neighbour = MakeFormation();
        const int sources = random.Range(0, 4);
        for (int i = 0; i < sources; ++i)
            AddSource(formation, {random.Range(-4.0f, 4.0f), random.Range(-4.0f, 4.0f)},
                      random.Range(0, 2) == 0 ? 1.0f : 0.5f);
        const int count = random.Range(5, 60);
        std::vector<glm::vec2> placed;
        for (int i = 0; i < count; ++i) {
            glm::vec2 at;
            const int kind = random.Range(0, 4);
            if (kind == 0 && !placed.empty()) {
                // Exactly the reach of two standard bubbles away from one already there.
                at = placed[static_cast<size_t>(random.Range(0, static_cast<int>(placed.size())))] +
                     Polar(60.0f * static_cast<float>(random.Range(0, 6)), 1.15f * 0.5f + 0.5f);
            } else {
                at = {std::round(random.Range(-6.0f, 6.0f)), std::round(random.Range(-6.0f, 6.0f)) * 0.866f};
                at.x += random.Range(-0.2f, 0.2f);
            }
            placed.push_back(at);
            const float radius = random.Range(0, 5) == 0 ? random.Range(0.3f, 0.7f) : 0.5f;
            if (random.Range(0, 8) == 0)
                AddBubble(neighbour, at, red, radius);
            else
                AddBubble(formation, at, random.Range(0, 2) == 0 ? red : blue, radius);
        }
        for (Bubble* b : formation.RemainingBubbles())
            if (random.Range(0, 10) == 0) engine.Destroy(b->gameObject());

        std::vector<Bubble*> expected;
        for (Bubble* b : formation.RemainingBubbles()) {
            const bool reaches = ReachesSourceOneByOne(*b, formation);
            EXPECT_EQ(BubbleHelper::IsConnectedToSource(*b, formation), reaches);
            if (!reaches) expected.push_back(b);
        }
        const OrderedBubbleSet found = BubbleHelper::GetDisconnectedBubbles(formation);
        EXPECT_EQ(found.Items(), expected);
        cutOff += static_cast<int>(expected.size());
        kept += static_cast<int>(formation.RemainingBubbles().size() - expected.size());

        for (auto* b : engine.FindObjectsOfType<Bubble>()) engine.Destroy(b->gameObject());
        engine.Destroy(formation.gameObject());
        engine.Destroy(neighbour.gameObject());
        Step();
    }
    // The trials are worth something only if both answers came up often.
    EXPECT_GT(cutOff, 300);
    EXPECT_GT(kept, 300);
}

}  // namespace

namespace {

TEST_F(BubbleHelperTest, TheClosestThingIsTheFormationsOwnNearestWithTiesToTheFirstInItsHierarchy) {
    BubbleFormation& formation = MakeFormation();
    BubbleFormation& other = MakeFormation();
    Bubble& shot = AddBubble(formation, {0.0f, 0.0f}, red);
    EXPECT_EQ(BubbleHelper::GetClosestBubbleOf(shot, formation), nullptr) << "nothing but the bubble itself";

    AddBubble(other, {0.5f, 0.0f}, red);  // nearer, but of another formation
    AddBubble(formation, {3.0f, 0.0f}, blue);
    SourceBubble& source = AddSource(formation, {0.0f, 2.0f});
    EXPECT_EQ(BubbleHelper::GetClosestBubbleOf(shot, formation), static_cast<IGetHitByBubbles*>(&source));
    AddBubble(formation, {-2.0f, 0.0f}, blue);  // as far as the source, attached after it
    EXPECT_EQ(BubbleHelper::GetClosestBubbleOf(shot, formation), static_cast<IGetHitByBubbles*>(&source));
    Bubble& nearer = AddBubble(formation, {1.0f, 0.5f}, blue);
    EXPECT_EQ(BubbleHelper::GetClosestBubbleOf(shot, formation), static_cast<IGetHitByBubbles*>(&nearer));
}

}  // namespace
