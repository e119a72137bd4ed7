// The level's HUD in the real "Level" scene of the shooting set (every phase one formation whose
// source a shot straight up hits), driven by the game's own events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "bubbles/BubbleFormation.h"
#include "data/GameData.h"
#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "presentation/BubbleProgressBar.h"
#include "presentation/ComboCanvas.h"
#include "presentation/RewardText.h"
#include "presentation/RewardTextPlayer.h"
#include "presentation/UI_CurrencyDisplayer.h"
#include "presentation/UI_CurrentLevelDisplayer.h"
#include "support/EngineFixture.h"
#include "support/EventJournal.h"
#include "support/RaiseEvent.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;

/// Collects error lines while it lives.
class ErrorLog {
public:
    // Swaps in a sink of its own and keeps the one it replaces. The sink captures this, so the
    // object must stay where it is until the destructor has put the old sink back. Lines below
    // error level are dropped meanwhile, and errors are collected without being passed on to the
    // previous sink.
    ErrorLog() {
        _previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            // A string_view does not keep its text alive, so the line is copied into a string that
            // does.
            if (level == engine::LogLevel::Error) lines.emplace_back(line);
        });
    }
    // Restores whatever was set before, so nested logs work as long as the inner one is destroyed
    // first, which scoping ensures for locals.
    ~ErrorLog() { engine::Log::SetSink(_previous); }
    std::vector<std::string> lines;

private:
    engine::Log::Sink _previous;
};

bool AnyPlaying(engine::SceneObject& circle) {
    for (auto* tween : circle.GetComponentsInChildren<engine::TweenAnimation>())
        if (tween->isPlaying()) return true;
    return false;
}

class HudTest : public ShootingFixture {
protected:
    // The name given here is the key that the tests later pass to events.Count.
    HudTest() { _connections += GameManager::OnPhaseWon.Subscribe(events.Noter("phase won")); }

    // Looks the object up in the loaded scene on every call, so it gives the current one after a
    // reload. A T must be in the scene before this is called. The check is an EXPECT because the
    // ASSERT macros can only be used in functions that return void.
    template <class T>
    T& Hud() {
        T* found = engine.FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    /// The marker circles in the bar's own order (left to right).
    std::vector<engine::SceneObject*> Circles() {
        std::vector<engine::SceneObject*> circles;
        engine::Transform& bar = Hud<BubbleProgressBar>().transform();
        // Children are chosen by a part of their name, so anything else under the bar is skipped
        // and a suffix on the name does no harm. The child order gives the index used by the
        // tests: 0 is the start marker and n the marker of the nth phase.
        for (int i = 0; i < bar.childCount(); ++i)
            if (bar.GetChild(i)->gameObject().name.find("ProgressCircle") != std::string::npos)
                circles.push_back(&bar.GetChild(i)->gameObject());
        return circles;
    }
    /// The centre of a UI element on screen, as laid out now.
    static glm::vec2 Centre(const engine::SceneObject& object) {
        const auto& rect = *object.GetComponent<engine::RectTransform>();
        // The rect's centre is in the element's own coordinates. The fourth component is 1 so that
        // the matrix applies its translation as well; with 0 every element would lose its
        // position.
        return glm::vec2(rect.localToScreen() * glm::vec4(rect.rect().center(), 0.0f, 1.0f));
    }
    // Takes every child of the player's object as a praise, without looking at its components, so
    // an unexpected child would show up as a wrong count.
    std::vector<engine::SceneObject*> RewardTexts() {
        std::vector<engine::SceneObject*> texts;
        engine::Transform& spot = Hud<RewardTextPlayer>().transform();
        for (int i = 0; i < spot.childCount(); ++i) texts.push_back(&spot.GetChild(i)->gameObject());
        return texts;
    }

    // Must stay declared above _connections: members are destroyed in reverse order, so the
    // subscription handles go before the journal that their callback writes to.
    EventJournal events{engine};
    engine::Connections _connections;
};

TEST_F(HudTest, EachPhaseWonCompletesACircleAndAimsTheBarAtTheShareWon) {
    StartLevel(3);  // level 4: three phases
    BubbleProgressBar& bar = Hud<BubbleProgressBar>();
    engine::Slider& slider = *bar.slider;
    const auto circles = Circles();
    ASSERT_EQ(circles.size(), 4u) << "one for the start and one per phase";
    // The start marker is not in this list. It holds the markers still to be completed, so it
    // shrinks with each phase won: 3, 2, 1, 0.
    EXPECT_EQ(bar.progressCircles().size(), 3u);
    EXPECT_FLOAT_EQ(bar.desiredValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    Step();  // the tweens start on the frame after they were played
    EXPECT_TRUE(AnyPlaying(*circles[0])) << "the start marker completes at once";
    for (size_t i = 1; i < circles.size(); ++i) EXPECT_FALSE(AnyPlaying(*circles[i])) << i;

    StepSeconds(3.2f);  // the camera's glide down the stack
    WaitSettled();
    // In the first round the target becomes 1/3, two markers remain in the bar's list, circles[1]
    // animates and circles[2] stays still.
    for (int won = 1; won <= 3; ++won) {
        SCOPED_TRACE(won);
        ShootAt(SOURCE);
        ASSERT_EQ(events.Count("phase won"), won);
        EXPECT_FLOAT_EQ(bar.desiredValue(), static_cast<float>(won) / 3.0f);
        EXPECT_EQ(bar.progressCircles().size(), static_cast<size_t>(3 - won));
        // Read straight after the shot, so that the comparisons below show movement during the
        // next two frames and not movement left over from an earlier phase.
        const float before = slider.value();
        Step(2);
        EXPECT_TRUE(AnyPlaying(*circles[static_cast<size_t>(won)]));
        // After the third win there is no further marker: circles has four entries, and index 4
        // would be past the end.
        if (won < 3) {
            EXPECT_FALSE(AnyPlaying(*circles[static_cast<size_t>(won) + 1]));
        }
        EXPECT_GT(slider.value(), before) << "heading up";
        EXPECT_LT(slider.value(), bar.desiredValue()) << "eased, not snapped";
        StepSeconds(2.5f);  // the rest slide down and the next phase starts
    }

    // At 1 the bar settles within 0.01 below it and is written no more.
    int writes = 0;
    slider.onValueChanged.AddListener([&](float) { ++writes; });
    StepSeconds(2.0f);
    EXPECT_GE(slider.value(), 0.99f);
    EXPECT_LE(slider.value(), 1.0f);
    // The bar may still be closing in during the two seconds before this, so the count starts
    // again here and only the following two seconds have to be free of writes.
    writes = 0;
    const float settled = slider.value();
    StepSeconds(2.0f);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(slider.value(), settled);
}

TEST_F(HudTest, TheCirclesSpreadEvenlyFromEndToEndOfTheFill) {
    StartLevel(3);
    const auto circles = Circles();
    ASSERT_EQ(circles.size(), 4u);
    engine::Slider& slider = *Hud<BubbleProgressBar>().slider;
    const engine::RectTransform& fill = *slider.fillRect;
    // These are the shares after one and after three of three phases, so the right edge of the
    // fill must meet circles[1] first and circles[3] next.
    for (float value : {1.0f / 3.0f, 1.0f}) {
        SCOPED_TRACE(value);
        // Places the fill directly and leaves the slider's listeners out of it, since only the
        // geometry is being tested.
        slider.SetValueWithoutNotify(value);
        // No frame passes between setting the value and reading the positions, so the layout has
        // to be run by hand; otherwise the edges would be those of the old value.
        engine.Service<engine::UISystem>().Layout();
        const float left = (fill.localToScreen() * glm::vec4(fill.rect().min, 0, 1)).x;
        const float right = (fill.localToScreen() * glm::vec4(fill.rect().max, 0, 1)).x;
        EXPECT_NEAR(left, Centre(*circles[0]).x, 0.5f) << "the fill starts under the start marker";
        const size_t reached = value < 1.0f ? 1 : 3;
        EXPECT_NEAR(right, Centre(*circles[reached]).x, 0.5f) << "and reaches the marker of the phases won";
    }
    // The first gap is the measure for the others. It has to be positive, because four markers on
    // one spot would also have equal gaps.
    const float step = Centre(*circles[1]).x - Centre(*circles[0]).x;
    EXPECT_GT(step, 0.0f);
    for (size_t i = 1; i < circles.size(); ++i) {
        EXPECT_NEAR(Centre(*circles[i]).x - Centre(*circles[i - 1]).x, step, 0.01f);
        EXPECT_NEAR(Centre(*circles[i]).y, Centre(*circles[0]).y, 0.01f);
    }
}

TEST_F(HudTest, ALevelWithoutPhasesIsReportedAndTheBarStaysAtZero) {
    // The loader refuses such a level; the bar must still not divide by zero.
    for (auto& level : content.levels->initialLevels) level.phasesPrefabs.clear();
    // Has to exist before the level starts, or a report made during loading would go to the sink
    // that was there before.
    ErrorLog log;
    StartLevel(0);
    BubbleProgressBar& bar = Hud<BubbleProgressBar>();
    EXPECT_EQ(Circles().size(), 1u);
    EXPECT_FLOAT_EQ(bar.desiredValue(), 0.0f);
    // One win out of zero phases would be 1/0, which is infinity in floating point; the target has
    // to remain 0.
    testing_support::Raise(GameManager::OnPhaseWon);
    EXPECT_FLOAT_EQ(bar.desiredValue(), 0.0f);
    Step(10);
    EXPECT_FLOAT_EQ(bar.slider->value(), 0.0f);
    // Searches for part of a message among all collected errors, so other error lines do not make
    // the test fail.
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("no phases") != std::string::npos; }));
}

/// Raises the source event twice in its Update, as two chains finishing in one frame would.
class TwoSourcesAtOnce : public engine::Behaviour<TwoSourcesAtOnce> {
public:
    bool fire = false;
    // Refs and not plain pointers, because the test asks after the frame which of these objects
    // still exist, and a Ref to a destroyed object tests as false.
    std::vector<engine::Ref<engine::SceneObject>> seenPending;
    engine::Transform* spot = nullptr;
    // Does its work in a single frame: the flag is cleared before anything is raised. The children
    // are noted within the same Update, while a praise that is due for removal at the end of the
    // frame is still there to be seen.
    void Update() override {
        if (!fire) return;
        fire = false;
        testing_support::Raise(BubbleFormation::OnSourceDestroyed);
        testing_support::Raise(BubbleFormation::OnSourceDestroyed);
        for (int i = 0; i < spot->childCount(); ++i) seenPending.emplace_back(spot->GetChild(i)->gameObject());
    }
};

TEST_F(HudTest, ADestroyedSourceShowsOnePraiseThatRemovesItself) {
    StartLevel(3);
    StepSeconds(3.2f);
    WaitSettled();
    EXPECT_TRUE(RewardTexts().empty());
    ShootAt(SOURCE);
    ASSERT_EQ(events.Count("phase won"), 1);
    auto texts = RewardTexts();
    ASSERT_EQ(texts.size(), 1u);
    // Held as a Ref because the object removes itself later in the test; the plain pointer in
    // texts could not be checked after that.
    const engine::Ref<engine::SceneObject> shown = texts[0];
    auto* reward = shown->GetComponent<RewardText>();
    ASSERT_NE(reward, nullptr);
    // The sprite is picked in the praise's first frame, so the image can only be checked after
    // this step.
    Step();
    EXPECT_EQ(shown->transform().localPosition(), glm::vec3(0.0f));
    const auto& sprites = reward->rewardSprites;
    ASSERT_GE(sprites.size(), 4u);
    EXPECT_NE(std::find(sprites.begin(), sprites.end(), reward->image->sprite), sprites.end());
    StepSeconds(1.7f);
    EXPECT_FALSE(shown) << "the template's lifetime is over";
}

TEST_F(HudTest, TwoSourcesInOneFrameLeaveOnePraise) {
    StartLevel(3);
    StepSeconds(1.0f);
    auto& trigger = Make("Trigger").AddComponent<TwoSourcesAtOnce>();
    trigger.spot = &Hud<RewardTextPlayer>().transform();
    trigger.fire = true;
    Step();
    ASSERT_EQ(trigger.seenPending.size(), 2u) << "both were there during the frame";
    EXPECT_FALSE(trigger.seenPending[0]) << "the first went at the end of the frame";
    ASSERT_TRUE(trigger.seenPending[1]);
    const auto texts = RewardTexts();
    ASSERT_EQ(texts.size(), 1u);
    // The survivor is the later of the two, entry 1 of the list noted during the frame, so a newer
    // praise replaces an older one.
    EXPECT_EQ(texts[0], trigger.seenPending[1].Get());
}

TEST_F(HudTest, TheGemLabelShowsTheStoredTotalAndFollowsItsWrites) {
    StartLevel(0);
    engine::Text& label = *Hud<UI_CurrencyDisplayer>().textMesh;
    EXPECT_EQ(label.text, "0") << "nothing stored yet";
    GameData::SetTotalPlayerCurrency(1250);
    EXPECT_EQ(label.text, "1250");
    label.text = "stale";
    Step(5);
    EXPECT_EQ(label.text, "stale") << "rewritten on a write of the total, not every frame";
    // The same total is written once more. The value does not change, yet the label must be
    // refreshed, so it is the write that counts and not a difference.
    GameData::SetTotalPlayerCurrency(1250);
    EXPECT_EQ(label.text, "1250");
}

TEST_F(HudTest, TheLevelLabelReadsThePrefixAndTheLevelNumber) {
    struct Case {
        int32_t levelsFinished;
        const char* prefix;  // null: the default
        const char* expected;
    };
    // The label counts from one: 0 finished levels read as "Level 1" and 11 as "Level 12". The
    // prefix brings its own trailing space, as in "Stage ", because nothing is put between it and
    // the number.
    for (const Case& c : {Case{0, nullptr, "Level 1"}, Case{11, nullptr, "Level 12"}, Case{4, "Stage ", "Stage 5"}}) {
        SCOPED_TRACE(c.expected);
        GameData::SetLevelsFinished(c.levelsFinished);
        engine.LoadSceneNow(1);
        auto& displayer = Hud<UI_CurrentLevelDisplayer>();
        // Replaced after the load but before the first frame, so that the text written by then is
        // built from the new prefix.
        if (c.prefix) displayer.prefix = c.prefix;
        Step();
        EXPECT_EQ(displayer.textMesh->text, c.expected);
    }
}

/// The HUD's pieces on their own, outside the level scene.
class HudPiecesTest : public EngineFixture {
protected:
    HudPiecesTest() {
        canvas = &Make("Canvas").AddComponent<engine::Canvas>();
        canvas->gameObject().AddComponent<engine::RectTransform>();
    }
    /// A reward text template showing `sprites`.
    engine::SceneObject& RewardTemplate(std::vector<std::shared_ptr<engine::Sprite>> sprites) {
        engine::SceneObject& root = engine.CreateTemplate("Reward");
        root.AddComponent<engine::RectTransform>();
        auto& reward = root.AddComponent<RewardText>();
        // The praise draws through the image on its own object, which is why the tests can judge
        // an instance by the Image component found on it.
        reward.image = root.AddComponent<engine::Image>();
        reward.rewardSprites = std::move(sprites);
        return root;
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(HudPiecesTest, APraisePicksEachOfItsSpritesAtRandom) {
    const std::vector<std::shared_ptr<engine::Sprite>> sprites = {engine::Sprite::Circle(), engine::Sprite::Star(),
                                                                  engine::Sprite::Badge()};
    engine::SceneObject& prefab = RewardTemplate(sprites);
    std::vector<engine::Image*> images;
    // With three equally likely sprites, the chance that sixty independent picks miss one of them
    // is about 3 * (2/3)^60, less than one in ten billion, so the count of distinct sprites below
    // is dependable.
    for (int i = 0; i < 60; ++i)
        images.push_back(engine.Instantiate(prefab, &canvas->transform()).GetComponent<engine::Image>());
    for (auto* image : images) EXPECT_EQ(image->sprite, nullptr) << "picked before the first frame, not when made";
    Step();
    // Collects addresses, so a sprite picked many times counts once. The shared pointers in
    // sprites keep the objects alive meanwhile.
    std::set<const engine::Sprite*> picked;
    for (auto* image : images) {
        EXPECT_NE(std::find(sprites.begin(), sprites.end(), image->sprite), sprites.end());
        picked.insert(image->sprite.get());
    }
    EXPECT_EQ(picked.size(), sprites.size()) << "every index can come up, the last one too";
}

TEST_F(HudPiecesTest, APraiseWithoutSpritesShowsNothingAndIsReportedOnce) {
    ErrorLog log;
    engine::SceneObject& prefab = RewardTemplate({});
    auto* first = engine.Instantiate(prefab, &canvas->transform()).GetComponent<engine::Image>();
    auto* second = engine.Instantiate(prefab, &canvas->transform()).GetComponent<engine::Image>();
    Step();
    EXPECT_FALSE(first->isActiveAndEnabled());
    EXPECT_FALSE(second->isActiveAndEnabled());
    // Two instances ran without sprites but left one line between them. The log collects every
    // error, so an unrelated one would fail this check too.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(HudPiecesTest, NoPraiseWithoutAGameManager) {
    // The rest of the test means something only if no manager is left over; with one present, a
    // praise could rightly appear.
    ASSERT_FALSE(GameManager::Instance);
    auto& spot = Make("Spot", &canvas->transform());
    spot.AddComponent<engine::RectTransform>();
    spot.AddComponent<RewardTextPlayer>();
    // Gives the player a frame before the event is raised, so the absence of a praise is not just
    // due to a component that had not started yet.
    Step();
    testing_support::Raise(BubbleFormation::OnSourceDestroyed);
    Step();
    EXPECT_EQ(spot.transform().childCount(), 0);
}

TEST_F(HudPiecesTest, ComboFramesEaseToEmptyAtTheirSpeed) {
    // The return type is spelled out because a lambda without it would deduce a plain Image and
    // return a copy, not the component in the scene.
    auto frame = [&](const char* name) -> engine::Image& {
        auto& image = Make(name, &canvas->transform()).AddComponent<engine::Image>();
        image.type = engine::ImageType::Filled;
        return image;
    };
    auto& slow = Make("Slow").AddComponent<ComboCanvas>();
    slow.lerpSpeed = 1.0f;
    slow.frameLeft = frame("SlowLeft");
    slow.frameRight = frame("SlowRight");
    auto& fast = Make("Fast").AddComponent<ComboCanvas>();
    EXPECT_FLOAT_EQ(fast.lerpSpeed, 5.0f);
    fast.frameLeft = frame("FastLeft");
    fast.frameRight = frame("FastRight");
    Step(32);  // half a second
    // The upper bound shows that each frame has moved from full, the lower one that it has not run
    // past empty.
    for (auto* image : {slow.frameLeft.Get(), slow.frameRight.Get(), fast.frameLeft.Get(), fast.frameRight.Get()}) {
        EXPECT_LT(image->fillAmount, 1.0f);
        EXPECT_GE(image->fillAmount, 0.0f);
    }
    // Both pairs had the same half second, so only their speeds, 5 and 1, can account for the
    // difference.
    EXPECT_LT(fast.frameLeft->fillAmount, slow.frameLeft->fillAmount);
    Step(64 * 2);
    // Easing comes ever closer to its target without having to reach it, so the check is for
    // nearly empty after 160 frames, or 2.5 seconds, and not for exactly zero.
    EXPECT_LT(fast.frameLeft->fillAmount, 0.001f);
    EXPECT_LT(fast.frameRight->fillAmount, 0.001f);
}

}  // namespace
