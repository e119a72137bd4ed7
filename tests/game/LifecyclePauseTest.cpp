// Switching away from the game pauses it, through the real SDL window events the platform sends:
// time stands still (a shot in flight holds where it is), the sound holds, the pause screen shows,
// and only the player's tap resumes; that tap belongs to the screen and fires nothing. Getting the
// focus back alone resumes nothing, and over the open settings panel no second pause is stacked.
#include <gtest/gtest.h>

#include <SDL.h>

#include "game/LifecyclePause.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "presentation/SettingsPanel.h"
#include "shooter/TimeManager.h"
#include "support/Pictures.h"
#include "support/ShootingFixture.h"

namespace {

using testing_support::ShootingFixture;

class LifecyclePauseTest : public ShootingFixture {
protected:
    LifecyclePauseTest() {
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        auto audio = std::make_unique<engine::RecordingBackend>();
        sound = audio.get();
        engine.Service<engine::AudioSystem>().UseBackend(std::move(audio));
        _connections += BubbleShooter::OnProjectileShot.Subscribe([this] { ++shots; });
    }
    ~LifecyclePauseTest() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    /// A window event as the platform sends it, read at the next frame's input stage.
    static void Send(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(what);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void SendBackground() {
        SDL_Event event{};
        event.type = SDL_APP_WILLENTERBACKGROUND;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    LifecyclePause& Pause() const { return *engine.FindObjectOfType<LifecyclePause>(); }
    bool ScreenShown() const { return Pause().screen && Pause().screen->activeInHierarchy(); }
    glm::vec2 InFlight() const {
        Transform* holder = Shooter().ProjectilesBeingShotParent();
        return holder && holder->childCount() > 0 ? glm::vec2(holder->GetChild(0)->position()) : glm::vec2(NAN);
    }
    using Transform = engine::Transform;

    engine::RecordingBackend* sound = nullptr;
    int shots = 0;

private:
    engine::Connections _connections;
};

TEST_F(LifecyclePauseTest, LeavingPausesUntilATapWhichFiresNothing) {
    struct Leave {
        const char* what;
        void (*send)();
    };
    const Leave leaves[] = {
        {"focus lost", [] { Send(SDL_WINDOWEVENT_FOCUS_LOST); }},
        {"minimised", [] { Send(SDL_WINDOWEVENT_MINIMIZED); }},
        {"hidden (a browser tab switched away)", [] { Send(SDL_WINDOWEVENT_HIDDEN); }},
        {"to the background", [] { SendBackground(); }},
    };
    bool pictured = false;
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.what);
        shots = 0;
        StartLevel(1);
        WaitSettled();
        const uint32_t count = Magazine().Count();
        ASSERT_FALSE(ScreenShown());

        leave.send();
        Step();
        EXPECT_TRUE(TimeManager::Paused());
        EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.0f);
        EXPECT_TRUE(ScreenShown());
        EXPECT_TRUE(sound->paused());
        if (!pictured) {
            testing_support::KeepPicture(engine, DT, "pause-screen");
            pictured = true;
        }

        // Back at the window: still paused, waiting for the player.
        Send(SDL_WINDOWEVENT_FOCUS_GAINED);
        Step(3);
        EXPECT_TRUE(TimeManager::Paused());
        EXPECT_TRUE(ScreenShown());
        EXPECT_TRUE(sound->paused());

        // The tap lands where it would fire a shot; it resumes and nothing else.
        TapAt(SOURCE);
        EXPECT_FALSE(TimeManager::Paused());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(ScreenShown());
        EXPECT_FALSE(sound->paused());
        StepSeconds(0.5f);
        EXPECT_EQ(shots, 0);
        EXPECT_EQ(Magazine().Count(), count);
        EXPECT_FALSE(Shooter().SomethingIsBeingShot());

        ShootAt(SOURCE);
        EXPECT_EQ(shots, 1) << "playing again, the same tap fires";
    }
}

TEST_F(LifecyclePauseTest, AReplayPausesWhereTheRecordingLeftAndNotWhenTheWindowDoes) {
    StartLevel(1);
    WaitSettled();
    engine::InputSystem& input = engine.Service<engine::InputSystem>();
    input.IgnoreLiveInput(true);  // as while a replay owns the input
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    Step(2);
    EXPECT_FALSE(TimeManager::Paused()) << "the window's own switch is not part of the recorded game";
    EXPECT_FALSE(ScreenShown());

    // The recorded switch: the replayed game pauses, so the recorded tap resumes instead of firing.
    input.Inject({engine::InputSystem::InputEvent::Kind::Leave});
    Step();
    EXPECT_TRUE(TimeManager::Paused());
    EXPECT_TRUE(ScreenShown());
    const uint32_t count = Magazine().Count();
    TapAt(SOURCE);
    EXPECT_FALSE(TimeManager::Paused());
    StepSeconds(0.5f);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(Magazine().Count(), count);
    input.IgnoreLiveInput(false);
}

TEST_F(LifecyclePauseTest, AShotInFlightHoldsWhileAwayAndFliesOnAfterTheTap) {
    StartLevel(1);
    WaitSettled();
    TapAt(SOURCE);
    ASSERT_EQ(shots, 1);
    ASSERT_TRUE(Shooter().SomethingIsBeingShot());
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    Send(SDL_WINDOWEVENT_MINIMIZED);  // both come when a window is minimised: one pause
    Step();
    const glm::vec2 held = InFlight();
    ASSERT_FALSE(std::isnan(held.x));
    Step(30);
    EXPECT_EQ(InFlight(), held) << "the shot does not move while the game is paused";

    TapAt(Above(3.0f));
    ASSERT_FALSE(TimeManager::Paused());
    Step(3);
    EXPECT_NE(InFlight(), held) << "it flies on";
    EXPECT_TRUE(WaitLanded());
    EXPECT_EQ(shots, 1);
}

TEST_F(LifecyclePauseTest, OverTheSettingsPanelLeavingStacksNoSecondPause) {
    StartLevel(1);
    WaitSettled();
    engine::SceneObject* place = engine.Find("SettingsButton");
    Tap(place ? place->GetComponentInChildren<engine::Button>() : nullptr);
    SettingsPanel* panel = engine.FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);

    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_FALSE(ScreenShown()) << "the panel already says the game is paused";
    EXPECT_TRUE(TimeManager::Paused());
    EXPECT_TRUE(sound->paused()) << "but the sound holds while away";
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_FALSE(sound->paused());

    Tap(ButtonNamed(*panel, "Resume"));
    EXPECT_FALSE(TimeManager::Paused());
    EXPECT_FALSE(ScreenShown());
    EXPECT_EQ(engine.FindObjectOfType<SettingsPanel>(), nullptr);
}

}  // namespace
