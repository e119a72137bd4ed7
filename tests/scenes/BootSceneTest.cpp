// The boot scene as a player first meets it: the consent prompt, answered by a tap.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/pipkit/PrivacyManager.h"
#include "platform/render/Graphics.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// The fixture holds just the folder. Each test opens its own sessions on it, so two launches of
// one install can be played one after the other.
class BootSceneTest : public ::testing::Test {
protected:
    BootSceneTest() : folder(testing_support::MakeUniqueFolder("boot-scene")) {}
    // Runs after the test body, whose local sessions are gone by then, so no store is still open
    // on the folder being removed.
    ~BootSceneTest() override { fs::remove_all(folder); }

    /// A session as main() starts one: store, facade, scenes, boot.
    struct Session {
        // The store is set and the handler subscribed before Initialize, so an answer given from
        // then on lands in `answers`. The handler captures `this`, so a session must not be copied
        // or moved.
        explicit Session(const fs::path& folder) {
            engine.SetStore(std::make_unique<KeyValueStore>(folder));
            connection = privacy().OnConsentGiven.Subscribe([this](bool ads, bool analytics) {
                answers.push_back({ads, analytics});
            });
            privacy().Initialize();
            content = testing_support::LoadContent(engine, testing_support::FixtureAssets("stack"));
            scenes::RegisterScenes(engine, content);
            engine.LoadSceneNow(0);
            engine.Frame(1.0f / 60);
        }
        // Press and release each get a frame of their own, so the UI meets them as two separate
        // steps.
        void Tap(glm::vec2 screen) {
            auto& input = engine.Service<InputSystem>();
            input.Press(screen);
            engine.Frame(1.0f / 60);
            input.Release(screen);
            engine.Frame(1.0f / 60);
        }
        bool PromptShown() {
            auto* prompt = engine.Find("Consent Prompt");
            return prompt && prompt->activeInHierarchy();
        }
        PrivacyManager& privacy() { return engine.Service<PrivacyManager>(); }
        // Members are destroyed in reverse order: the connection goes before the `answers` its
        // handler writes to, and the engine goes last.
        Engine engine;
        scenes::GameContent content;
        std::vector<std::pair<bool, bool>> answers;
        Connection connection;
    };

    fs::path folder;
};

// Where the two buttons sit on the 540 x 960 frame (the card is centred, buttons near its foot).
constexpr glm::vec2 ACCEPT{377, 295};
// Mirrors ACCEPT about the frame's middle, 270 - 107 against 270 + 107. Screen y counts upwards,
// so 295 lies below the centre at 480.
constexpr glm::vec2 DECLINE{163, 295};

TEST_F(BootSceneTest, TheFirstLaunchAsksAndATapOnAcceptSettlesItForGood) {
    {
        // The inner block ends the first session before the second opens, which leaves the folder
        // as the one thing that carries the answer over.
        Session first(folder);
        EXPECT_TRUE(first.PromptShown());
        EXPECT_FALSE(first.privacy().ConsentReady);
        first.Tap({270, 480});  // on the text: nothing
        EXPECT_TRUE(first.PromptShown());
        first.Tap(ACCEPT);
        EXPECT_FALSE(first.PromptShown());
        EXPECT_EQ(first.answers, (std::vector<std::pair<bool, bool>>{{true, true}}));
    }
    Session second(folder);
    EXPECT_FALSE(second.PromptShown()) << "asked once per install";
    EXPECT_TRUE(second.privacy().ConsentReady);
    EXPECT_TRUE(second.privacy().AnalyticsConsent);
}

TEST_F(BootSceneTest, DeclineIsAnAnswerToo) {
    Session session(folder);
    session.Tap(DECLINE);
    EXPECT_FALSE(session.PromptShown());
    EXPECT_EQ(session.answers, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_FALSE(session.privacy().AnalyticsConsent);
}

TEST_F(BootSceneTest, ThePromptIsDrawnWithItsButtons) {
    Session session(folder);
    auto& graphics = session.engine.Service<Graphics>();
    // Samples (437, 275), right of and below the tap point. White or grey would fail, as their
    // green does not exceed their red.
    const Color accept = graphics.ReadPixel(static_cast<int>(ACCEPT.x) + 60, static_cast<int>(ACCEPT.y) - 20);
    EXPECT_GT(accept.g, accept.r + 0.3f) << "the accept button is green";
    const Color card = graphics.ReadPixel(270, 560);
    EXPECT_GT(card.r, 0.9f) << "a light card";
    const Color dim = graphics.ReadPixel(20, 20);
    EXPECT_LT(dim.r + dim.g + dim.b, 0.5f) << "the screen around it is dimmed";
}

}  // namespace
