// The first scene waits for the player's consent, then hands over to "Level".
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "game/GameInitializer.h"
#include "game/GameManager.h"
#include "platform/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/pipkit/PrivacyManager.h"
#include "support/GameFixture.h"

namespace {

using engine::PrivacyManager;

class GameInitializerTest : public testing_support::GameFixture {
protected:
    GameInitializerTest() : GameFixture(testing_support::FixtureAssets("stack")) {
        // As main() does first; it reads no answer from this fresh store and settles nothing.
        privacy().Initialize();
        privacy().AdConsent = privacy().AnalyticsConsent = privacy().ConsentReady = false;
    }
    /// Loads the boot scene and runs its first frame, in which its components start.
    void Boot() {
        engine.LoadSceneNow(0);
        Step();
    }
    std::string scene() { return engine::SceneManager::GetActiveScene().name; }
    PrivacyManager& privacy() { return engine.Service<PrivacyManager>(); }
};

TEST_F(GameInitializerTest, WithoutConsentTheBootSceneWaitsForTheFacadesEvent) {
    Boot();
    Step(30);
    EXPECT_EQ(scene(), "Boot");
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    privacy().OnConsentGiven.Invoke(false, false);
    Step();
    EXPECT_EQ(scene(), "Level");
    EXPECT_TRUE(GameManager::Instance);
}

TEST_F(GameInitializerTest, AnyConsentFlagAlreadySetLoadsTheLevelAtOnce) {
    bool* flags[] = {&privacy().AdConsent, &privacy().AnalyticsConsent, &privacy().ConsentReady};
    for (bool* flag : flags) {
        SCOPED_TRACE(flag == flags[0] ? "ad" : flag == flags[1] ? "analytics" : "ready");
        privacy().AdConsent = privacy().AnalyticsConsent = privacy().ConsentReady = false;
        *flag = true;
        Boot();
        EXPECT_EQ(scene(), "Level");
    }
}

TEST_F(GameInitializerTest, TheStoredHapticsSwitchIsAppliedAtStart) {
    for (bool on : {false, true}) {
        GameData::SetHapticsSetting(on);
        Boot();
        EXPECT_EQ(engine::Haptics::hapticsActive(), on);
    }
}

}  // namespace
