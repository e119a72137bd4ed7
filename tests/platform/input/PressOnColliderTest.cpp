// A new press lands on the collider under it, unless the UI took it.
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class PressCounter : public Behaviour<PressCounter> {
public:
    void OnPointerDown() override { ++presses; }
    int presses = 0;
};

// The level's camera on the 540 x 960 offscreen frame: 32 world units tall, 30 pixels a unit,
// the world origin at the centre of the screen.
class PressOnColliderTest : public testing_support::EngineFixture {
protected:
    PressOnColliderTest() : input(engine.Service<InputSystem>()) {
        auto& cameraObject = Make("Main Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().orthographicSize = 16.0f;
        auto& swap = Make("Swap");
        swap.transform().SetPosition({-3, -12, 0});
        swap.AddComponent<CircleCollider2D>().SetRadius(1.0f);
        counter = &swap.AddComponent<PressCounter>();
    }
    void Tap(glm::vec2 screen) {
        input.Press(screen);
        Step();
        input.Release(screen);
        Step();
    }
    InputSystem& input;
    PressCounter* counter = nullptr;
};

TEST_F(PressOnColliderTest, APressOnTheColliderNotifiesItsObjectOnce) {
    const glm::vec2 onIt{270 - 3 * 30, 480 - 12 * 30};
    input.Press(onIt);
    Step();
    EXPECT_EQ(counter->presses, 1);
    input.Move(onIt + glm::vec2(5, 5));
    Step(3);
    input.Release(onIt);
    Step();
    EXPECT_EQ(counter->presses, 1) << "holding and releasing are not new presses";
    Tap(onIt + glm::vec2(40, 0));  // more than a unit away
    EXPECT_EQ(counter->presses, 1);
    Tap(onIt + glm::vec2(25, 0));
    EXPECT_EQ(counter->presses, 2);
}

TEST_F(PressOnColliderTest, APressTheUITakesNeverReachesTheCollider) {
    auto& canvas = Make("Canvas").AddComponent<Canvas>();
    auto& buttonObject = Make("Button", &canvas.transform());
    auto& rect = buttonObject.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = {1080, 400};  // the bottom 200 pixels of the screen, over the collider
    buttonObject.AddComponent<Image>();
    int clicks = 0;
    buttonObject.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    Tap({270 - 3 * 30, 480 - 12 * 30});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->presses, 0);
}

}  // namespace
