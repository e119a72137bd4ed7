/*
 * Checks the aids a designer uses while building formation templates: which colours a picker
 * offers, what validation fills in, and that helper components do not alter play. The colour and
 * validation cases need only an engine and build small templates by hand. The last case needs a
 * board: it builds one formation with the helpers and one without, instantiates and runs both,
 * then compares them bubble by bubble.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleColorPicker.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/BubbleFormationStar.h"
#include "bubbles/SourceBubble.h"
#include "editor/BubbleEditor.h"
#include "editor/BubbleFormationSourceEditor.h"
#include "editor/NoOverlapForcer.h"
#include "editor/TemplateChecks.h"
#include "game/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "presentation/BubbleEffects.h"
#include "scenes/FormationTemplate.h"
#include "support/BoardFixture.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::SceneObject;

class ColourPickerTest : public testing_support::EngineFixture {};

// In these cases the offer is the start of the table, one entry longer than the number of
// different colours in use, up to seven. Identifiers 0, 1, 1, 0 are two colours, so three entries
// are offered.
TEST_F(ColourPickerTest, ADesignerMayOnlyIntroduceTheNextColourOfTheTable) {
    const auto& table = BubbleColorPicker::Colors;
    struct Case {
        const char* name;
        std::vector<int> used;  // identifiers of the formation's bubbles, by table index
        size_t offered;
    };
    const std::vector<Case> cases = {
        {"a formation using Red and Blue offers Green next", {0, 1, 1, 0}, 3},
        {"a lone bubble may be Red or Blue", {0}, 2},
        {"with six in use the seventh comes last", {0, 1, 2, 3, 4, 5}, 7},
        {"never more than the table", {0, 1, 2, 3, 4, 5, 6}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& formation = engine.CreateTemplate("Formation");
        formation.AddComponent<BubbleFormation>();
        // Ends as the picker of the last bubble, which is asked for the whole formation. Each case
        // lists at least one bubble, so it is set before it is dereferenced.
        BubbleColorPicker* picker = nullptr;
        for (int index : c.used) {
            SceneObject& bubble = engine.CreateObject("Bubble", &formation.transform());
            bubble.AddComponent<Bubble>();
            picker = &bubble.AddComponent<BubbleColorPicker>(table[static_cast<size_t>(index)].second);
        }
        const auto offered = TemplateChecks::ColorsAvailable(*picker);
        // The size is asserted first because the loop below indexes the table by position; the
        // offer must also keep the table's order.
        ASSERT_EQ(offered.size(), c.offered);
        for (size_t i = 0; i < offered.size(); ++i) EXPECT_EQ(offered[i].first, table[i].first);
    }
    SceneObject& loose = engine.CreateTemplate("Loose bubble");
    EXPECT_TRUE(TemplateChecks::ColorsAvailable(loose.AddComponent<BubbleColorPicker>(table[1].second)).empty())
        << "outside a formation there is nothing to pick from";
}

TEST_F(ColourPickerTest, ValidationFillsAnUnsetIdentifierAndWhatABubbleNeeds) {
    SceneObject& bubble = engine.CreateTemplate("Bubble");
    auto& picker = bubble.AddComponent<BubbleColorPicker>();
    TemplateChecks::Validate(picker);
    EXPECT_EQ(picker.ColorID(), BubbleColorPicker::Colors[0].second);
    // Takes the second entry, not the first: validation that overwrote every identifier with the
    // first one would go unnoticed otherwise.
    auto& blue = engine.CreateTemplate("Blue").AddComponent<BubbleColorPicker>(BubbleColorPicker::Colors[1].second);
    TemplateChecks::Validate(blue);
    EXPECT_EQ(blue.ColorID(), BubbleColorPicker::Colors[1].second);

    SceneObject& bare = engine.CreateTemplate("Bare");
    auto& validated = bare.AddComponent<Bubble>();
    TemplateChecks::Validate(validated);
    // The second pass must find what the first one added; adding again would make the counts below
    // 2.
    TemplateChecks::Validate(validated);
    EXPECT_EQ(bare.GetComponents<BubbleColorPicker>().size(), 1u);
    EXPECT_EQ(bare.GetComponents<BubbleEffects>().size(), 1u);
}

class EditingAidsTest : public testing_support::BoardFixture {};

TEST_F(EditingAidsTest, AFormationCarryingTheDesignersAidsPlaysLikeOneWithout) {
    const FormationAsset record = Record({At(0, -2, 0), At(1, -2, 1), At(0, -3, 1), At(-1, -2, 2)});
    // Adds the aids to the template and only then instantiates it, so the played formation gets
    // them by copying, as it does its bubbles. All bubbles get the same colour, which keeps colour
    // from causing a difference between the two boards.
    auto placeWithAids = [&](bool aids, glm::vec2 where) -> BubbleFormation& {
        SceneObject& holder = engine.CreateTemplate("Board");
        SceneObject& built = scenes::BuildFormation(engine, record, holder.transform(), {0.0f, 0.0f});
        if (aids) {
            built.AddComponent<NoOverlapForcer>();
            for (Bubble* bubble : built.GetComponent<BubbleFormation>()->RemainingBubbles())
                bubble->gameObject().AddComponent<BubbleEditor>();
            built.GetComponentInChildren<BubbleFormationSource>()
                ->gameObject()
                .AddComponent<BubbleFormationSourceEditor>();
        }
        SceneObject& placed = engine.Instantiate(holder, glm::vec3(where, 0.0f), glm::quat(1, 0, 0, 0));
        auto& formation = *placed.GetComponentInChildren<BubbleFormation>();
        formation.Initialize(*GameManager::Instance);
        for (Bubble* bubble : formation.RemainingBubbles()) bubble->Initialize(Colour(0));
        return formation;
    };
    BubbleFormation& plain = placeWithAids(false, BOARD);
    // Set 30 units to the side to keep the two formations apart; this is why local positions are
    // compared below, not world positions.
    BubbleFormation& aided = placeWithAids(true, BOARD + glm::vec2(30.0f, 0.0f));
    Step(200);

    EXPECT_TRUE(engine.FindObjectsOfType<BubbleEditor>().empty());
    EXPECT_TRUE(engine.FindObjectsOfType<BubbleFormationSourceEditor>().empty());
    const auto a = plain.RemainingBubbles(), b = aided.RemainingBubbles();
    // Equal counts show that the aids neither added nor removed a bubble, and make it valid to
    // pair the bubbles by index.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->transform().localPosition(), b[i]->transform().localPosition());
        // A copied bubble must refer to the formation it was copied with, not to the template's or
        // to the one on the other board.
        EXPECT_EQ(a[i]->FormationAttachedTo().Get(), &plain);
        EXPECT_EQ(b[i]->FormationAttachedTo().Get(), &aided);
    }
    EXPECT_EQ(plain.transform().rotation(), aided.transform().rotation());
}

}  // namespace
