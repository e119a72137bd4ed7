// A bubble's visible moments, played in the "Level" scene of a small fixture set whose catalogue
// carries the splatter template: the pop, the slide into the slot, the liquid settling and the
// fall-away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/DestroySelfAfter.h"
#include "data/GameData.h"
#include "game/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/KeyValueStore.h"
#include "presentation/BubbleEffects.h"
#include "presentation/BubbleLiquid.h"
#include "presentation/BubbleSplatter.h"
#include "scenes/BubbleLook.h"
#include "scenes/Scenes.h"
#include "scenes/SplatterTemplate.h"
#include "support/GameFixture.h"
#include "support/PixelProbe.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;
using testing_support::EngineFixture;

// A magnitude without a sign: the fall-away test puts in the minus and the bubble's gravity scale
// of 2 itself.
constexpr float GRAVITY = 9.81f;

/// The catalogue with `splatter` (or none) as its splatter template, everything else kept.
std::shared_ptr<const PrefabsData> WithSplatter(const PrefabsData& catalogue, SceneObject* splatter) {
    // The given catalogue is only read, so the changed one is built field by field. A field added
    // to PrefabsData::Fields has to be copied here as well, or every level of this fixture runs
    // with that field's default.
    PrefabsData::Fields fields;
    fields.bubblePrefab = catalogue.BubblePrefab();
    fields.splatterPrefab = splatter;
    fields.bubbleShooterPrefab = catalogue.BubbleShooterPrefab();
    fields.bubbleBomb = catalogue.BubbleBomb();
    fields.gameWalls = catalogue.GameWalls();
    fields.rewardTextPrefab = catalogue.RewardTextPrefab();
    fields.settingsPanelPrefab = catalogue.SettingsPanelPrefab();
    fields.fadeCanvasPrefab = catalogue.FadeCanvasPrefab();
    fields.winScreenPrefab = catalogue.WinScreenPrefab();
    fields.failScreenPrefab = catalogue.FailScreenPrefab();
    fields.buyExtraPrefab = catalogue.BuyExtraBubbles();
    return std::make_shared<const PrefabsData>(std::move(fields));
}

/// Level 1 of the "minimal" set running, with a colour of our own whose pop leaves a "Burst"
/// (a template turned 30 degrees) and a half-transparent splatter colour, so that a decal that
/// took the colour's alpha instead of its template's shows.
class EffectsLevel : public EngineFixture {
protected:
    // The order of these steps matters. The store comes first, so whatever the content and the
    // level read or write through it lands in this test's own folder. The splatter template is
    // built before the catalogue that points to it, and the catalogue is swapped before
    // RegisterScenes takes the content. The level is loaded last, and one frame runs so that a
    // test starts with the level's objects in place.
    explicit EffectsLevel(bool withSplatter = true) : _dataFolder(testing_support::MakeUniqueFolder("effects")) {
        engine.SetStore(std::make_unique<KeyValueStore>(_dataFolder));
        engine.Service<Graphics>().SetDrawingEnabled(false);
        scenes::GameContent content = testing_support::LoadContent(engine, testing_support::FixtureAssets("minimal"));
        splatterTemplate = withSplatter ? &scenes::BuildSplatterTemplate(engine) : nullptr;
        content.prefabs = WithSplatter(*content.prefabs, splatterTemplate);
        // This is the very template the scene's catalogue holds, so a test that edits it changes
        // the bubbles made afterwards, and bubbles already standing keep what they were made with.
        bubbleTemplate = content.prefabs->BubblePrefab();
        scenes::RegisterScenes(engine, content);
        GameData::SetLevelsFinished(0);
        engine.LoadSceneNow(1);
        Step();

        // Bursts() recognises the copies by this name, so the two strings have to stay the same.
        // The 30 degree turn lets a test tell a burst that kept its template's rotation from one
        // made with none.
        burstTemplate = &engine.CreateTemplate("Burst");
        burstTemplate->transform().SetEulerAngles({0, 0, 30});
        Material glass;
        glass.color = Color::FromHex(0x3f7fd0);
        colour =
            std::make_shared<const BubbleData>(glass, Color(0.9f, 0.2f, 0.4f, 0.3f), Ref<SceneObject>(burstTemplate));
    }
    ~EffectsLevel() override {
        engine.SetStore(nullptr);  // its writer finishes before the folder goes
        std::filesystem::remove_all(_dataFolder);
    }

    /// A bubble of our colour made from the catalogue's template, by itself at `at`.
    Bubble& Spawn(glm::vec3 at = {40, 3, 0}) {
        auto& bubble = *engine.Instantiate(*bubbleTemplate, at, glm::quat(1, 0, 0, 0)).GetComponent<Bubble>();
        bubble.Initialize(colour);
        return bubble;
    }
    std::vector<BubbleSplatter*> Splatters() { return engine.FindObjectsOfType<BubbleSplatter>(); }
    // Looks at root objects only, so a burst parented under another object would not be counted.
    // The template itself does not show up here: the pop test expects exactly one entry after one
    // pop.
    std::vector<SceneObject*> Bursts() {
        std::vector<SceneObject*> found;
        for (SceneObject* root : engine.RootObjects())
            if (root->name == "Burst") found.push_back(root);
        return found;
    }
    // The child that carries the visuals. The slide moves it and the squash scales it, while the
    // bubble's own transform keeps the slot. The result of Find is dereferenced unchecked, so
    // renaming the child crashes these tests instead of failing an expectation.
    static Transform& Container(Bubble& bubble) { return *bubble.transform().Find("Container"); }

    SceneObject* bubbleTemplate = nullptr;
    SceneObject* splatterTemplate = nullptr;
    SceneObject* burstTemplate = nullptr;
    std::shared_ptr<const BubbleData> colour;

private:
    std::filesystem::path _dataFolder;
};

// The tolerance holds for each axis by itself, not for the distance between the points, so a
// failure names the axis that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// ---- The pop ----

struct PopCase {
    // Becomes the last part of the test's name through the generator at the instantiation, so it
    // must be unique in its suite and hold only letters, digits and underscores, as GoogleTest
    // demands.
    const char* name;
    bool splatterInCatalogue;
    bool managerRunning;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const PopCase& c, std::ostream* os) { *os << c.name; }

class PopTest : public EffectsLevel, public ::testing::WithParamInterface<PopCase> {
protected:
    // GetParam() is static and GoogleTest sets the parameter before it constructs the fixture, so
    // it can be read here although the WithParamInterface base is constructed only after
    // EffectsLevel.
    PopTest() : EffectsLevel(GetParam().splatterInCatalogue) {}
};

TEST_P(PopTest, LeavesItsDecalAndBurstRaisesTheEventThenGoesAtTheFramesEnd) {
    const PopCase& c = GetParam();
    if (!c.managerRunning) {
        // Destruction takes effect at the end of the frame, so a step has to pass before Instance
        // reads as empty and the pop really runs without a manager.
        engine.Destroy(GameManager::Instance->gameObject());
        Step();
        ASSERT_FALSE(GameManager::Instance);
    }
    // The depth of 0.5 makes the offsets visible as offsets: with the bubble at z 0.5 the decal
    // belongs at -0.5 and the burst at -0.25. Code that set a fixed depth instead of adding to the
    // bubble's would fail.
    Bubble& bubble = Spawn({40, 3, 0.5f});
    Step();
    const glm::vec3 p = bubble.transform().position();
    // A Ref turns empty once its object is destroyed, which the last checks rely on; the plain
    // reference `bubble` must not be touched after the next Step.
    Ref<SceneObject> object = bubble.gameObject();

    struct Seen {
        bool stillStanding;
        size_t splatters, bursts;
    };
    // The world is recorded inside the event handler, because checks made after Pop() returns
    // could not tell whether the decal and the burst came before the event or after it.
    std::vector<Seen> seen;
    auto connection = Bubble::OnPopped.Subscribe([&] {
        seen.push_back({object && !object->IsPendingDestroy(), Splatters().size(), Bursts().size()});
    });
    bubble.Pop();

    // The decal needs both a template in the catalogue and a running manager, so WithoutManager
    // expects 0 although its catalogue has the template. The burst comes from the bubble's own
    // colour and is expected in all three cases.
    const size_t decals = c.splatterInCatalogue && c.managerRunning ? 1 : 0;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].stillStanding) << "the event comes before the bubble is destroyed";
    EXPECT_EQ(seen[0].splatters, decals) << "the decal is there when the event comes";
    EXPECT_EQ(seen[0].bursts, 1u);
    EXPECT_TRUE(object->IsPendingDestroy());

    ASSERT_EQ(Splatters().size(), decals);
    if (decals) {
        BubbleSplatter& splatter = *Splatters()[0];
        ExpectNear(splatter.transform().position(), p + glm::vec3(0, 0, -1), "decal");
        const Color drawn = splatter.spriteRenderer->color;
        const Color wanted = colour->SplatterColor();
        const float templateAlpha = splatterTemplate->GetComponent<BubbleSplatter>()->spriteRenderer->color.a;
        EXPECT_FLOAT_EQ(drawn.r, wanted.r);
        EXPECT_FLOAT_EQ(drawn.g, wanted.g);
        EXPECT_FLOAT_EQ(drawn.b, wanted.b);
        EXPECT_FLOAT_EQ(drawn.a, templateAlpha) << "the alpha is the template's, not the colour's";
    }
    ASSERT_EQ(Bursts().size(), 1u);
    ExpectNear(Bursts()[0]->transform().position(), p + glm::vec3(0, 0, -0.75f), "burst");
    EXPECT_NEAR(Bursts()[0]->transform().eulerAngles().z, 30.0f, 1e-3f) << "the template's own turn";

    Step();
    EXPECT_FALSE(object);
    EXPECT_EQ(Splatters().size(), decals) << "the decal outlives the bubble";
    EXPECT_EQ(Bursts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, PopTest,
                         ::testing::Values(PopCase{"WithSplatter", true, true},
                                           PopCase{"WithoutSplatterTemplate", false, true},
                                           PopCase{"WithoutManager", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class EffectsTest : public EffectsLevel {};

// Each case brings a bubble to a different kind of gone, then asks for a pop and expects no event,
// no decal and no burst. In the first three the object is only waiting for the frame's end, so the
// Bubble can still be called; in the last the component has left but its object stands.
TEST_F(EffectsTest, ABubbleAlreadyGoneDoesNotPopAgain) {
    struct Case {
        const char* name;
        std::function<void(Bubble&)> before;
        bool objectGoes;
    };
    const Case cases[] = {
        {"popped earlier this frame", [](Bubble& b) { b.Pop(); }, true},
        {"destroyed this frame by other code", [this](Bubble& b) { engine.Destroy(b.gameObject()); }, true},
        {"its formation destroyed this frame",
         [this](Bubble& b) {
             SceneObject& holder = Make("Formation");
             b.transform().SetParent(&holder.transform());
             engine.Destroy(holder);
         },
         true},
        {"its Bubble removed in an earlier frame",
         [this](Bubble& b) {
             engine.Destroy(b);
             Step();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bubble& bubble = Spawn();
        BubbleEffects& effects = *bubble.GetComponent<BubbleEffects>();
        Ref<SceneObject> object = bubble.gameObject();
        // Tells the cases apart after `before` has run: still set while destruction is pending,
        // empty once the component has been removed in an earlier frame. BubbleEffects stays valid
        // in that last case because its object is kept.
        const Ref<Bubble> popped = bubble;
        Step();
        c.before(bubble);
        // Counted after `before`, since the first case's own pop has just left a decal and a
        // burst, and leftovers of earlier cases may still stand. The event counter is connected
        // after it for the same reason.
        const size_t splatters = Splatters().size(), bursts = Bursts().size();
        int events = 0;
        auto connection = Bubble::OnPopped.Subscribe([&] { ++events; });

        // With its Bubble gone there is nothing to pop: its effects alone show nothing either.
        if (popped)
            popped->Pop();
        else
            effects.ShowPop();
        EXPECT_EQ(events, 0);
        EXPECT_EQ(Splatters().size(), splatters);
        EXPECT_EQ(Bursts().size(), bursts);
        Step();
        EXPECT_EQ(static_cast<bool>(object), !c.objectGoes);
        // Only the last case leaves an object behind; it is removed so that it does not stand in a
        // later case's way.
        if (object) engine.Destroy(*object);
    }
}

// ---- The slide into the slot ----

struct SlideCase {
    const char* name;
    glm::vec3 offset;  ///< where the bubble touched, from its slot
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class SlideTest : public EffectsLevel, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTest, VisualsStartWhereTheBubbleTouchedAndEaseIntoTheSlot) {
    const glm::vec3 slot{40, 3, 0};
    Bubble& bubble = Spawn(slot);
    Step(40);  // its liquid has settled
    Transform& container = Container(bubble);

    // Each frame covers clamp01(2 dt) of what is left, the first step at once, until the offset in
    // the plane is at most 0.01; then it is zero, depth and all.
    glm::vec3 expected = GetParam().offset;
    bool centred = false;
    // The distance is tested before shrinking, so the frame that brings the offset under 0.01
    // still shows the small rest and the next one shows zero. Only x and y count: (0.007, -0.007,
    // 0.5) is about 0.0099 long in the plane, so it is centred at once and its depth of 0.5 goes
    // with it. From (-0.7, 0.2, 2), about 0.73 long, some 0.03 of depth is left when the slide
    // stops.
    auto advance = [&] {
        if (centred) return;
        if (glm::length(glm::vec2(expected)) <= 0.01f) {
            expected = glm::vec3(0.0f);
            centred = true;
        } else {
            expected *= 1.0f - 2.0f * DT;
        }
    };
    // The argument is the world position where the bubble touched, not the offset. No frame runs
    // between this call and the check below, so the first step of the easing has to happen inside
    // the call.
    bubble.Effects()->AttachToFormation(slot + GetParam().offset);
    advance();
    ExpectNear(container.localPosition(), expected, "at once");
    ExpectNear(bubble.transform().position(), slot, "the bubble itself stays in its slot");

    int frames = 0;
    while (!centred && frames < 1000) {
        Step();
        advance();
        ++frames;
        ExpectNear(container.localPosition(), expected, "frame " + std::to_string(frames), 1e-4f);
    }
    EXPECT_TRUE(centred);
    Step(3);
    // Compared exactly: a shrinking factor alone would only come near zero, so this proves that
    // the offset was set to zero at the stop distance.
    EXPECT_EQ(container.localPosition(), glm::vec3(0.0f)) << "and stays there";
    // Applies to BelowAndAside (length 1.0) and WithDepth (about 0.73). The other three start
    // within the stop distance and are centred by the call itself, with no frame counted.
    if (glm::length(glm::vec2(GetParam().offset)) > 0.5f) {
        EXPECT_GT(frames, 90) << "a slide the eye can follow";
    }
}

INSTANTIATE_TEST_SUITE_P(Touches, SlideTest,
                         ::testing::Values(SlideCase{"BelowAndAside", {0.8f, -0.6f, 0.0f}},
                                           SlideCase{"WithDepth", {-0.7f, 0.2f, 2.0f}},
                                           SlideCase{"AtTheSlot", {0.0f, 0.0f, 0.0f}},
                                           SlideCase{"AtTheSlotButNearerTheCamera", {0.0f, 0.0f, -3.0f}},
                                           SlideCase{"WithinTheStopDistance", {0.007f, -0.007f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, AttachSquashesTheVisualsAndNeverTheBubble) {
    Bubble& bubble = Spawn();
    Step(40);
    auto* animator = bubble.GetComponent<Animator>();
    Transform& container = Container(bubble);
    bubble.Effects()->AttachToFormation(bubble.transform().position() + glm::vec3(0.6f, 0, 0));
    Step();
    EXPECT_TRUE(animator->IsInState("Attach"));
    // Both peaks start at the resting scale, so only growth past 1 is recorded. They may fall in
    // different frames: the wide moment is the squash, the tall one the spring back.
    float widest = 1.0f, tallest = 1.0f;
    for (int i = 0; i < 40; ++i) {
        Step();
        widest = std::max(widest, container.localScale().x);
        tallest = std::max(tallest, container.localScale().y);
        // Checked in every frame, because the object that carries the collider must keep its scale
        // while its visuals change shape; a check at the end alone would miss a squash that came
        // and went.
        ASSERT_EQ(bubble.transform().localScale(), glm::vec3(1.0f)) << "frame " << i;
    }
    EXPECT_GT(widest, 1.05f) << "squashed";
    EXPECT_GT(tallest, 1.02f) << "and sprung back past round";
    ExpectNear(container.localScale(), glm::vec3(1.0f), "settled");
    EXPECT_FLOAT_EQ(bubble.GetComponent<CircleCollider2D>()->radius(), 0.5f);
}

// ---- The liquid settling ----

struct FillCase {
    const char* name;
    float fillAmount;
    uint32_t seed;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTest : public EffectsLevel, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, LiquidShowsFullForAWhileThenDrainsToItsOwnLevel) {
    const FillCase& c = GetParam();
    auto& templateLiquid = *bubbleTemplate->GetComponentInChildren<BubbleLiquid>(true);
    // The template is edited before Spawn, since the copy takes its level from it. With the
    // variation at 0 the bubble starts at exactly the case's amount, and the seed makes the wait
    // before draining repeatable.
    templateLiquid.fillAmount = c.fillAmount;
    templateLiquid.fillVariation = 0.0f;
    engine.random().Seed(c.seed);
    Bubble& bubble = Spawn();
    BubbleLiquid& liquid = *bubble.GetComponentInChildren<BubbleLiquid>();
    const float initial = liquid.fillAmount;
    ASSERT_FLOAT_EQ(initial, c.fillAmount);

    Step();  // its first frame: filled to the brim
    const double filledAt = engine.time().time;
    EXPECT_EQ(liquid.fillAmount, 1.0f);
    while (liquid.fillAmount == 1.0f && engine.time().time - filledAt < 2.0) Step();
    const double held = engine.time().time - filledAt;

    // For Brim and OverTheBrim the loop above ends by its 2 second limit. An amount of 1.25 is
    // brought to 1 by the first frame and stays there, so there is no drain to follow.
    if (initial >= 1.0f) {
        EXPECT_EQ(liquid.fillAmount, 1.0f) << "a level of 1 or more never drains";
        return;
    }
    // The wait lies between 0.2 and 0.5 seconds. The upper bound gets one frame more, because the
    // drain can only be noticed at a frame's end.
    EXPECT_GE(held, 0.2 - 1e-6);
    EXPECT_LT(held, 0.5 + DT);
    float previous = 1.0f;
    int frames = 0;
    // The wait loop stopped at the first level under 1, so the first pass compares that level with
    // the full 1.0. The loop ends once `previous` is at or under the bubble's own level, and by
    // then one more frame has run: the checks below also prove that this frame drained nothing
    // further. From 0.8 the drain takes about 0.2 seconds, from 0.35 about 0.65.
    while (previous > initial) {
        EXPECT_NEAR(previous - liquid.fillAmount, DT, 1e-5f) << "1 a second, frame " << frames;
        previous = liquid.fillAmount;
        Step();
        ++frames;
    }
    EXPECT_LE(liquid.fillAmount, initial);
    EXPECT_GT(liquid.fillAmount, initial - DT) << "at most one frame's drain below";
    Step(30);
    EXPECT_EQ(liquid.fillAmount, previous) << "and then it rests";
}

INSTANTIATE_TEST_SUITE_P(Levels, FillTest,
                         ::testing::Values(FillCase{"Usual", 0.8f, 1}, FillCase{"UsualOtherWait", 0.8f, 77},
                                           FillCase{"Low", 0.35f, 5}, FillCase{"Brim", 1.0f, 2},
                                           FillCase{"OverTheBrim", 1.25f, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, LevelsVaryAroundTheTemplatesAndTheWaitsDiffer) {
    auto& templateLiquid = *bubbleTemplate->GetComponentInChildren<BubbleLiquid>(true);
    // With 0.8 and a variation of 0.2 the levels must lie between 0.6 and 1.0, which are the
    // bounds checked below.
    templateLiquid.fillAmount = 0.8f;
    templateLiquid.fillVariation = 0.2f;
    std::vector<Bubble*> bubbles;
    std::vector<float> initials;
    for (int i = 0; i < 12; ++i) {
        bubbles.push_back(&Spawn({40.0f + 2.0f * static_cast<float>(i), 3, 0}));
        initials.push_back(bubbles.back()->GetComponentInChildren<BubbleLiquid>()->fillAmount);
    }
    const auto [low, high] = std::minmax_element(initials.begin(), initials.end());
    EXPECT_GE(*low, 0.6f - 1e-6f);
    EXPECT_LE(*high, 1.0f + 1e-6f);
    EXPECT_GT(*high - *low, 0.1f) << "the variation is applied";

    // Draining starts at different frames: some are still full when others are not.
    Step();
    bool someFull = false, someDraining = false;
    for (int frame = 0; frame < 40 && !(someFull && someDraining); ++frame) {
        Step();
        // Cleared in each frame, so both flags have to hold in the same frame. Without this,
        // bubbles that all drained together would pass, full in one frame and draining in a later
        // one.
        someFull = someDraining = false;
        for (size_t i = 0; i < bubbles.size(); ++i) {
            const float level = bubbles[i]->GetComponentInChildren<BubbleLiquid>()->fillAmount;
            // A bubble whose own level is about 1 looks full however short its wait was, so it
            // would count as still waiting when it is not.
            if (initials[i] >= 0.97f) continue;
            someFull |= level == 1.0f;
            someDraining |= level < 1.0f;
        }
    }
    EXPECT_TRUE(someFull && someDraining);
}

// ---- The fall-away ----

TEST_F(EffectsTest, DisconnectedBubbleFallsFreeWithoutItsLogicAndGoesAfterThreeSeconds) {
    // Taken from the level's own formation, because a spawned bubble hangs on none and would have
    // nothing to come loose from. The loop does not stop at a match, so the last attached bubble
    // is used.
    Bubble* bubble = nullptr;
    for (Bubble* b : engine.FindObjectsOfType<Bubble>())
        if (b->FormationAttachedTo()) bubble = b;
    ASSERT_NE(bubble, nullptr);
    Step(40);
    // Disconnecting removes the Bubble component, so after the next Step the pointer `bubble` is
    // no longer valid and everything is reached through this Ref.
    Ref<SceneObject> object = bubble->gameObject();
    MeshRenderer& glass = *bubble->RendererCached();
    const int order = glass.sortingOrder;
    const glm::vec3 start = bubble->transform().position();

    bubble->GetComponent<BubbleEffects>()->Disconnect();
    EXPECT_FALSE(bubble->FormationAttachedTo());
    EXPECT_EQ(bubble->transform().parent(), nullptr);
    ExpectNear(bubble->transform().position(), start, "it comes loose where it hung");
    EXPECT_EQ(glass.sortingOrder, order + 1) << "over the bubbles it falls past";
    Step();

    auto* body = object->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(body->gravityScale(), 2.0f);
    EXPECT_EQ(object->GetComponent<Collider2D>(), nullptr);
    // Lists every component left on the object, sorted because their order does not matter. A
    // component newly added to the bubble template fails this check unless Disconnect removes it
    // too.
    std::vector<std::string> left;
    for (const auto& component : object->components()) {
        if (dynamic_cast<Rigidbody2D*>(component.get()))
            left.push_back("body");
        else if (dynamic_cast<Animator*>(component.get()))
            left.push_back("animator");
        else if (dynamic_cast<DestroySelfAfter*>(component.get()))
            left.push_back("timer");
        else
            left.push_back("something else");
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"animator", "body", "timer"}));
    EXPECT_TRUE(object->GetComponent<Animator>()->IsInState("Disconnect"));
    EXPECT_NE(object->GetComponentInChildren<BubbleLiquid>(), nullptr) << "the liquid still sloshes as it falls";

    // A sideways push of at most 3 and a downward one of 1, then twice the world's gravity.
    const glm::vec2 v0 = body->velocity();
    EXPECT_LE(std::abs(v0.x), 3.0f);
    EXPECT_LT(v0.y, -0.9f);
    const float t0 = engine.time().time;
    Step(64);
    const float elapsed = engine.time().time - t0;
    const glm::vec2 v1 = body->velocity();
    EXPECT_NEAR(v1.x, v0.x, 1e-3f);
    // The physics runs in fixed steps of 0.02 s: at most one step's pull either way.
    EXPECT_NEAR(v1.y - v0.y, -2.0f * GRAVITY * elapsed, 2.0f * GRAVITY * 0.02f + 1e-3f);
    EXPECT_LT(object->transform().position().y, start.y - 8.0f);

    // Together with the frames stepped above this stops just short of three seconds, and the next
    // 0.2 seconds cross the limit. Those 64 frames are a fixed count while these are worked out
    // from DT, so a change of DT moves the window.
    Step(static_cast<int>(std::lround(1.85f / DT)));
    EXPECT_TRUE(object) << "still falling just before 3 s";
    Step(static_cast<int>(std::lround(0.2f / DT)));
    EXPECT_FALSE(object) << "gone by 3 s";
}

// ---- How it looks ----

/// The level's camera over the two templates, drawn offscreen at 540 x 960.
class EffectsPictureTest : public EngineFixture {
protected:
    // No level, manager or store here: the camera and both templates are made by hand, and drawing
    // stays enabled because these tests read pixels.
    EffectsPictureTest() : graphics(engine.Service<Graphics>()) {
        auto& cameraObject = Make("Main Camera");
        // From z -10 the camera sees a decal at z -1 as nearer than a bubble at z 0, so depth
        // alone would put the decal in front; the picture test depends on the drawing order to put
        // it behind.
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = 16.0f;
        camera->backgroundColor = BACKGROUND;
        bubbleTemplate = &engine.CreateTemplate("Bubble");
        scenes::MakeBubble(engine, *bubbleTemplate);
        splatterTemplate = &scenes::BuildSplatterTemplate(engine);
        Material glass;
        glass.color = Color::FromHex(0xe26431);
        glass.gloss = 0.9f;
        colour = std::make_shared<const BubbleData>(glass, Color::FromHex(0xe26431), Ref<SceneObject>());
    }
    Bubble& BubbleAt(glm::vec3 at) {
        auto& bubble = *engine.Instantiate(*bubbleTemplate, at, glm::quat(1, 0, 0, 0)).GetComponent<Bubble>();
        bubble.Initialize(colour);
        return bubble;
    }
    BubbleSplatter& DecalAt(glm::vec3 at) {
        auto& decal = *engine.Instantiate(*splatterTemplate).GetComponent<BubbleSplatter>();
        decal.Initialize(at, colour->SplatterColor());
        return decal;
    }
    Color PixelAt(glm::vec3 world) {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return graphics.ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    static constexpr Color BACKGROUND = Color::FromHex(0x204060);
    Graphics& graphics;
    Camera* camera = nullptr;
    SceneObject* bubbleTemplate = nullptr;
    SceneObject* splatterTemplate = nullptr;
    std::shared_ptr<const BubbleData> colour;
};

TEST_F(EffectsPictureTest, DecalsShowInTheirColourAndDrawBehindEveryBubble) {
    // A decal made late (a high sorting order) under a bubble, a lone bubble and a lone decal.
    engine.time().timeSinceLevelLoad = 99.99;
    DecalAt({-3, 0, -1});
    BubbleAt({-3, 0, 0});
    BubbleAt({3, 0, 0});
    const glm::vec3 loneDecal{0, -6, -1};
    DecalAt(loneDecal);
    // The settled look: liquid drained and every fade well ahead.
    Step(64);
    // Writes the picture to a file for looking at when the variable is set; the checks do not
    // depend on it.
    if (const char* path = std::getenv("BUBBLES_EFFECTS_PNG")) graphics.SaveScreenshot(path);

    // The liquid (opaque) is drawn over the decal: the bubble over a decal looks like the lone one there.
    for (const glm::vec3 inLiquid : {glm::vec3(0, -0.3f, 0), glm::vec3(0.15f, -0.2f, 0)}) {
        // The same offset is read in both bubbles, so shading that varies across the liquid
        // cancels out and only a decal showing through could make the two colours differ.
        const Color alone = PixelAt(glm::vec3(3, 0, 0) + inLiquid);
        const Color overDecal = PixelAt(glm::vec3(-3, 0, 0) + inLiquid);
        EXPECT_TRUE(testing_support::Near(alone, overDecal, 4.0f / 255.0f)) << alone << " vs " << overDecal;
    }
    // The decal's heart: its colour at the template's alpha over the background.
    const Color heart = PixelAt(loneDecal);
    // The 0.9 has to match the alpha of the splatter template. Red goes from 32 to 32 + 0.9 * (226
    // - 32), about 207; green comes to about 96 and blue to about 54, each allowed to be off by 6
    // of 255.
    const Color expected = Color::Lerp(BACKGROUND, colour->SplatterColor(), 0.9f);
    EXPECT_TRUE(testing_support::Near(heart, expected, 6.0f / 255.0f)) << heart << " vs " << expected;
    EXPECT_TRUE(testing_support::Near(PixelAt(loneDecal + glm::vec3(0, 3, 0)), BACKGROUND))
        << "it ends near the bubble";
}

}  // namespace
