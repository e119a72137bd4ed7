// New game presses reach the collider under them through the input system, which uses a physics
// point query; each engine's presses stay its own.
#include <gtest/gtest.h>

#include <vector>

#include "platform/events/Connections.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/render/Camera.h"

using namespace engine;
using testing_support::PhysicsFixture;

namespace {

using ColliderPressTest = PhysicsFixture;

class PressCounter : public Behaviour<PressCounter> {
public:
    void OnPointerDown() override { ++presses; }
    int presses = 0;
};

TEST_F(ColliderPressTest, APressGoesToTheNearestColliderUnderIt) {
    auto& back = Circle({0, 0}, 1.0f);
    auto& front = Circle({0.5f, 0}, 1.0f);
    auto& hidden = Circle({-0.5f, 0}, 1.0f, Layers::IgnoreRaycast);
    for (auto* o : {&back, &front, &hidden}) o->AddComponent<PressCounter>();
    front.transform().SetPosition({0.5f, 0, -1});  // nearer the camera
    hidden.transform().SetPosition({-0.5f, 0, -2});

    EXPECT_EQ(engine.Service<InputSystem>().PressColliderAt({0, 0}), &front);
    EXPECT_EQ(engine.Service<InputSystem>().PressColliderAt({-0.9f, 0}), &back) << "only the back one is there";
    EXPECT_EQ(engine.Service<InputSystem>().PressColliderAt({-1.45f, 0}), nullptr) << "layer 2 takes no presses";
    EXPECT_EQ(engine.Service<InputSystem>().PressColliderAt({5, 5}), nullptr);
    EXPECT_EQ(front.GetComponent<PressCounter>()->presses, 1);
    EXPECT_EQ(back.GetComponent<PressCounter>()->presses, 1);
    EXPECT_EQ(hidden.GetComponent<PressCounter>()->presses, 0);

    front.GetComponent<PressCounter>()->SetEnabled(false);
    engine.Service<InputSystem>().PressColliderAt({0.5f, 0});
    EXPECT_EQ(front.GetComponent<PressCounter>()->presses, 1) << "a disabled component hears nothing";
}

// The game-press event belongs to one engine's input: a press in another engine, living at the
// same time, is neither announced here nor sent to this engine's colliders.
TEST_F(ColliderPressTest, APressInAnotherEngineStaysThere) {
    auto& mine = Circle({0, 0}, 100.0f);
    mine.AddComponent<PressCounter>();
    auto& camera = Make("Camera");
    camera.AddComponent<Camera>();
    std::vector<glm::vec2> announcedHere;
    Connections connections;
    connections +=
        engine.Service<InputSystem>().OnGamePressBegan.Subscribe([&](glm::vec2 p) { announcedHere.push_back(p); });
    {
        Engine other;
        std::vector<glm::vec2> announcedThere;
        Connections there;
        there +=
            other.Service<InputSystem>().OnGamePressBegan.Subscribe([&](glm::vec2 p) { announcedThere.push_back(p); });
        other.Service<InputSystem>().Press({10, 10});
        other.Frame(FIXED);
        EXPECT_EQ(announcedThere, (std::vector<glm::vec2>{{10, 10}}));
    }
    EXPECT_TRUE(announcedHere.empty());
    EXPECT_EQ(mine.GetComponent<PressCounter>()->presses, 0);

    engine.Service<InputSystem>().Press({10, 10});
    Frames();
    EXPECT_EQ(announcedHere, (std::vector<glm::vec2>{{10, 10}}));
    EXPECT_EQ(mine.GetComponent<PressCounter>()->presses, 1) << "its own press reaches the collider under it";
}

}  // namespace
