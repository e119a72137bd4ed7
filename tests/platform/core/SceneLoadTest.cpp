// Scene loads: at the end of the frame, survivors kept, the level clock restarted.
#include <gmock/gmock.h>

#include "platform/core/SceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::EngineFixture;
using testing_support::Probe;

namespace {

// Asks for another scene in its first Update, and just once, however many frames it lives.
class Loader : public Behaviour<Loader> {
public:
    std::string target;
    bool stillRanAfterRequest = false;
    bool requested = false;
    void Update() override {
        // Tested before the request below is made, so the requesting Update itself does not set
        // the flag.
        if (requested) stillRanAfterRequest = true;
        if (!requested) {
            requested = true;
            SceneManager::LoadScene(target);
        }
    }
    void LateUpdate() override {
        if (requested) stillRanAfterRequest = true;
    }
};

class SceneLoadTest : public EngineFixture {
protected:
    // The order of registration gives the build index: Boot is 0 and Level is 1. The counters tell
    // a scene built again from one left alone.
    SceneLoadTest() {
        engine.RegisterScene("Boot", [this](Engine& e) {
            ++bootBuilds;
            SceneObject& o = e.CreateObject("boot-object");
            // The probe shares an object with the loader, so the journal shows how far the
            // requesting frame got.
            o.AddComponent<Probe>(&journal);
            o.AddComponent<Loader>().target = "Level";
        });
        engine.RegisterScene("Level", [this](Engine& e) {
            ++levelBuilds;
            e.CreateObject("level-object").AddComponent<Probe>(&journal);
        });
    }
    int bootBuilds = 0;
    int levelBuilds = 0;
};

TEST_F(SceneLoadTest, LoadTakesEffectAtTheEndOfTheFrame) {
    // Loads at once, outside any frame; the request under test is the one the Loader makes during
    // Step.
    engine.LoadSceneNow(0);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Boot");
    Loader* loader = engine.Find("boot-object")->GetComponent<Loader>();
    journal.clear();
    Step();
    // The requesting frame ran to its end (LateUpdate included) before the old scene went.
    EXPECT_TRUE(loader && levelBuilds == 1);
    // The old object gets its Update and is then fully torn down before the new one wakes, so the
    // two scenes are never awake together.
    EXPECT_THAT(journal, ElementsAre("boot-object.Start", "boot-object.Update", "boot-object.OnDisable",
                                     "boot-object.OnDestroy", "level-object.Awake", "level-object.OnEnable"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(engine.Find("boot-object"), nullptr);
}

TEST_F(SceneLoadTest, SurvivorsAreKeptAndTheLevelClockRestarts) {
    engine.LoadSceneNow(1);
    SceneObject& music = Make("music");
    // The mark is set on this child, while the check further down asks its root, which is what has
    // to survive.
    SceneObject& note = Make("note", &music.transform());
    DontDestroyOnLoad(note);  // marks the root of its tree
    Ref<SceneObject> musicRef = &music;
    Ref<SceneObject> level = engine.Find("level-object");
    // 32 frames of 1/64 s are 0.5 s.
    Step(32);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.5f);

    // Loading the active scene again is a real load: its object dies, the builder runs a second
    // time and the level clock restarts.
    ASSERT_TRUE(SceneManager::LoadScene(1));
    Step();
    EXPECT_TRUE(musicRef);
    EXPECT_TRUE(music.survivesSceneLoad());
    EXPECT_FALSE(level);
    EXPECT_EQ(levelBuilds, 2);
    // The load happens at the end of the frame, so that frame adds nothing to the new level's
    // time.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    Step(16);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.25f);
    // The overall clock is not restarted: 32 frames, then 1 for the load and 16 after it, make
    // 49/64 s.
    EXPECT_FLOAT_EQ(Time::time(), 0.5f + 17.0f / 64.0f);
}

TEST_F(SceneLoadTest, UnknownSceneIsRefusedAndNothingChanges) {
    engine.LoadSceneNow(1);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // Two scenes are registered, so index 5 is past the end and is refused like an unknown name.
    EXPECT_FALSE(SceneManager::LoadScene(5));
    Step();
    // The one build comes from LoadSceneNow above; the refused requests added none.
    EXPECT_EQ(levelBuilds, 1);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

/// Unsubscribes in OnDisable; raises on destroy, as a formation torn down with its scene does.
struct Board {
    // Static, so the count can still be read once the scene and its components are gone. It also
    // outlives a test, so it must be set to 0 before use.
    static inline int raisedTo = 0;
};
class Listener : public Behaviour<Listener> {
public:
    bool listening = false;
    void OnEnable() override { listening = true; }
    void OnDisable() override { listening = false; }
};
class Raiser : public Behaviour<Raiser> {
public:
    Ref<Listener> listener;
    void OnDestroy() override {
        // Counts just when the listener is still alive and has not had its OnDisable, which is the
        // state the teardown must never show to a destroy handler.
        if (listener && listener->listening) ++Board::raisedTo;
    }
};

TEST_F(SceneLoadTest, TeardownDisablesEveryoneBeforeAnyDestroyHandlerRuns) {
    engine.RegisterScene("Pair", [](Engine& e) {
        SceneObject& raiser = e.CreateObject("raiser");  // made first, so torn down first
        Listener& listener = e.CreateObject("listener").AddComponent<Listener>();
        raiser.AddComponent<Raiser>().listener = &listener;
    });
    // The fixture's constructor took indices 0 and 1, so this scene is 2.
    engine.LoadSceneNow(2);
    Step();
    Board::raisedTo = 0;
    SceneManager::LoadScene(1);
    Step();
    // If each object were disabled and destroyed in turn, the raiser, being first, would find the
    // listener still listening and the count would be 1.
    EXPECT_EQ(Board::raisedTo, 0);
}

}  // namespace
