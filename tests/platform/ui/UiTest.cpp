/*
 * Sends simulated pointer input through the UI and checks which side receives it: a control,
 * through its listeners, or the game, through a probe that logs the mouse state once per frame.
 * Input is queued first and takes effect on the next step, so tests alternate input calls with
 * steps and count log entries as frames. Other tests run layout directly and compare screen
 * rectangles, or render a frame and read pixels back. Positions given to the input are screen
 * pixels, while element sizes are canvas units, twice as fine.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"
#include "support/PixelProbe.h"

namespace {

using namespace engine;

// The mouse state the game saw in one frame. The defaulted comparison lets tests compare whole
// logs at once.
struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
};

class GameProbe : public Behaviour<GameProbe> {
public:
    std::vector<Seen>* log = nullptr;
    // Adds one entry per frame even when nothing is pressed, so the length of the log tells how
    // many frames ran since it was last cleared.
    void Update() override {
        log->push_back({Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)});
    }
};

/// An overlay canvas on the 540 x 960 offscreen frame: half a pixel per canvas unit.
class UiTest : public testing_support::EngineFixture {
protected:
    UiTest() : input(engine.Service<InputSystem>()) {
        canvas = &Make("Canvas").AddComponent<Canvas>();
        Make("Game").AddComponent<GameProbe>().log = &game;
    }
    RectTransform& Element(Transform& parent, glm::vec2 position, glm::vec2 size, const char* name = "Element") {
        auto& object = Make(name, &parent);
        auto& rect = object.AddComponent<RectTransform>();
        // With anchors and pivot all at the lower left, position is the element's lower left
        // corner measured from that of its parent, and halving it gives screen pixels on the
        // overlay canvas.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    /// A button covering screen pixels (50, 50) .. (250, 150).
    Button& MakeButton() {
        RectTransform& rect = Element(canvas->transform(), {100, 100}, {400, 200}, "Button");
        rect.gameObject().AddComponent<Image>();
        auto& button = rect.gameObject().AddComponent<Button>();
        button.onClick.AddListener([this] { ++clicks; });
        return button;
    }
    // Press and release fall in separate frames, so a tap adds two entries to the game log: the
    // first holds the press, the second the release.
    void Tap(glm::vec2 down, glm::vec2 up) {
        input.Press(down);
        Step();
        input.Release(up);
        Step();
    }

    InputSystem& input;
    Canvas* canvas = nullptr;
    std::vector<Seen> game;
    int clicks = 0;
};

TEST_F(UiTest, AButtonClicksOnceOnAReleaseInsideAfterAPressOnIt) {
    MakeButton();
    Tap({100, 100}, {240, 140});
    EXPECT_EQ(clicks, 1);
    Step(3);
    EXPECT_EQ(clicks, 1) << "never twice for one press";

    input.Press({100, 100});
    Step();
    // The pointer leaves and is seen outside for a full frame before the release, so this also
    // covers a button that has already noticed the pointer leaving.
    input.Move({400, 400});
    Step();
    input.Release({400, 400});
    Step();
    EXPECT_EQ(clicks, 1) << "released outside";

    Tap({400, 400}, {100, 100});
    EXPECT_EQ(clicks, 1) << "the press began elsewhere";

    input.Press({100, 100});
    Step();
    input.Move({400, 400});
    Step();
    // Move and release arrive in the same frame after one spent outside. What counts is where the
    // pointer is at the release, together with where the press began.
    input.Move({120, 120});
    input.Release({120, 120});
    Step();
    EXPECT_EQ(clicks, 2) << "dragged out and back in before release";
}

TEST_F(UiTest, APressThatBeginsOnAButtonNeverReachesTheGame) {
    MakeButton();
    int announced = 0;
    auto connection = input.OnGamePressBegan.Subscribe([&](glm::vec2) { ++announced; });
    input.Press({100, 100});
    Step();
    input.Move({400, 500});  // leaving the button keeps it the UI's press
    Step();
    input.Release({400, 500});
    Step();
    // Three steps, three empty entries: the release is withheld as well, so the game does not see
    // a button come up that never went down.
    EXPECT_EQ(game, (std::vector<Seen>(3, Seen{false, false, false})));
    EXPECT_EQ(announced, 0);

    game.clear();
    // The mirror case: a press that starts off the button belongs to the game until it ends, so
    // the release over the button still reaches the game.
    Tap({400, 500}, {100, 100});
    EXPECT_EQ(game, (std::vector<Seen>{{true, true, false}, {false, false, true}}));
    EXPECT_EQ(announced, 1);
}

TEST_F(UiTest, PressFeedbackTintsTheButtonWhileHeldOverIt) {
    Button& button = MakeButton();
    auto* image = button.GetComponent<Image>();
    input.Press({100, 100});
    Step();
    EXPECT_EQ(image->drawColor(), button.pressedColor);
    input.Move({400, 400});
    Step();
    // The tint follows the pointer and not just the press: the button is still held here, but the
    // colour is back to white.
    EXPECT_EQ(image->drawColor(), Color::White()) << "not while the pointer is off it";
    input.Release({400, 400});
    Step();
    EXPECT_EQ(image->drawColor(), Color::White());
}

TEST_F(UiTest, OnlyVisibleInteractableControlsTakePresses) {
    Button& button = MakeButton();
    button.interactable = false;
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(game[0].down) << "a disabled button lets the press through";

    button.interactable = true;
    button.gameObject().SetActive(false);
    // Cleared so that entry 0 is the press frame of the next tap and not the one from the disabled
    // button above.
    game.clear();
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(game[0].down);

    // Of two overlapping buttons the one drawn last (on top) takes the press.
    button.gameObject().SetActive(true);
    int topClicks = 0;
    // On screen this covers x 150 to 350 and y 75 to 175. The tap at (200, 110) lies inside both
    // buttons, so only the drawing order can decide between them.
    RectTransform& top = Element(canvas->transform(), {300, 150}, {400, 200}, "Top");
    top.gameObject().AddComponent<Image>();
    top.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++topClicks; });
    Tap({200, 110}, {200, 110});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ACopiedButtonKeepsItsListeners) {
    Button& button = MakeButton();
    SceneObject& copy = engine.Instantiate(button.gameObject(), &canvas->transform());
    // Moved clear of the original, which ends at y 150, so a click at y 550 can only come from the
    // copy's own listener list.
    copy.GetComponent<RectTransform>()->anchoredPosition = {100, 1000};  // screen (50, 500) .. (250, 600)
    Tap({100, 550}, {100, 550});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ACopiedSliderDrivesItsOwnFill) {
    SceneObject& templ = engine.CreateTemplate("SliderTemplate");
    Slider& original = Slider::Create(templ.transform(), {400, 40}, Color(0, 0, 0), Color(0, 1, 0), Color(1, 1, 1));
    SceneObject& copy = engine.Instantiate(original.gameObject(), &canvas->transform());
    auto* slider = copy.GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->fillRect);
    // The references to fill and handle must point into the copy. If they still pointed at the
    // template's children, setting the copy's value would resize the template's bar.
    EXPECT_TRUE(slider->fillRect->transform().IsChildOf(copy.transform()));
    EXPECT_TRUE(slider->handleRect->transform().IsChildOf(copy.transform()));
    slider->SetValue(0.3f);
    // Layout is run by hand, so the fill's anchors can be checked without stepping a frame.
    engine.Service<UISystem>().Layout();
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.3f);
    EXPECT_FLOAT_EQ(original.fillRect->anchorMax.x, 0.0f) << "the template's fill is untouched";
}

TEST_F(UiTest, AnInteractableSliderFollowsTheDrag) {
    Slider& slider =
        Slider::Create(canvas->transform(), {800, 60}, Color(0.1f, 0.1f, 0.1f), Color(0, 1, 0), Color(1, 1, 1));
    auto* rect = slider.GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {140, 200};  // screen x 70 .. 470, y 100 .. 130
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // The bar starts at x 70 and is 400 pixels wide, so pressing at 170 gives (170 - 70) / 400 =
    // 0.25. The press alone sets the value, before any drag.
    input.Press({170, 115});
    Step();
    EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
    // 100 pixels past the right end. The drag goes on outside the bar, and the value stops at 1.
    input.Move({570, 115});
    Step();
    EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "clamped";
    input.Release({570, 115});
    Step();
    // One notification for the press and one for the drag. The release at the same spot changes
    // nothing and so adds no third.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(game, (std::vector<Seen>(3, Seen{false, false, false})));

    // The fill follows the value.
    slider.SetValue(0.5f);
    engine.Service<UISystem>().Layout();
    const RectTransform* fill = slider.fillRect.Get();
    // The corners are taken through the element's own transform to get real screen positions. At
    // value 0.5 the width should be 0.5 * 783.2 units * 0.5 pixels = 195.8 pixels.
    const glm::vec4 right = fill->localToScreen() * glm::vec4(fill->rect().max, 0, 1);
    const glm::vec4 left = fill->localToScreen() * glm::vec4(fill->rect().min, 0, 1);
    // Half of the fill area: 800 canvas units less an inset of 8.4 at each end, at half a pixel each.
    EXPECT_NEAR(right.x - left.x, 0.5f * (800 - 2 * 8.4f) * 0.5f, 0.01f);

    slider.interactable = false;
    game.clear();
    Tap({270, 115}, {270, 115});
    EXPECT_TRUE(game[0].down) << "a display-only bar does not take presses";
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
}

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 screenMin, screenMax;  // pixels on the 540 x 960 frame
};
// Test listings show the case's name rather than its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class UiLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// Places one element directly under the canvas and maps its two corners to the screen. No frame is
// drawn: layout alone decides the result.
TEST_P(UiLayoutTest, RectanglesLandWhereTheirAnchorsSay) {
    const LayoutCase c = GetParam();
    RectTransform& rect = Element(canvas->transform(), {}, {});
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    engine.Service<UISystem>().Layout();
    const glm::vec2 min(rect.localToScreen() * glm::vec4(rect.rect().min, 0, 1));
    const glm::vec2 max(rect.localToScreen() * glm::vec4(rect.rect().max, 0, 1));
    EXPECT_NEAR(min.x, c.screenMin.x, 1e-3f);
    EXPECT_NEAR(min.y, c.screenMin.y, 1e-3f);
    EXPECT_NEAR(max.x, c.screenMax.x, 1e-3f);
    EXPECT_NEAR(max.y, c.screenMax.y, 1e-3f);
}

// The canvas is 1080 x 1920 units. For top_bar_inset the width is 1080 - 100 = 980 units, or 490
// pixels, centred from 25 to 515. Its top is 1920 - 20 = 1900 units, or pixel 950, and 120 units
// of height put the bottom at 890.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLayoutTest,
    ::testing::Values(
        LayoutCase{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {540, 960}},
        LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455}, {320, 505}},
        LayoutCase{"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100}, {420, 890}, {520, 940}},
        LayoutCase{"top_bar_inset", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-100, 120}, {25, 890}, {515, 950}},
        LayoutCase{"bottom_left_offset", {0, 0}, {0, 0}, {0, 0}, {100, 60}, {300, 300}, {50, 30}, {200, 180}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, AWorldSpaceCanvasDrawsThroughTheMainCamera) {
    auto& cameraObject = Make("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    // Half the visible height in world units, so 32 units span 960 pixels and one unit is 30
    // pixels.
    camera.orthographicSize = 16.0f;
    camera.backgroundColor = Color(0, 0, 0);

    auto& world = Make("WorldCanvas");
    world.transform().SetPosition({5, 5, 0});
    world.transform().SetLocalScale(glm::vec3(0.01f));  // 100 canvas units per world unit
    auto& worldCanvas = world.AddComponent<Canvas>();
    worldCanvas.renderMode = CanvasRenderMode::WorldSpace;
    // 200 units at a scale of 0.01 make a square 2 world units wide around (5, 5), from 4 to 6 on
    // both axes.
    world.AddComponent<RectTransform>().sizeDelta = {200, 200};
    RectTransform& square = Element(world.transform(), {}, {});
    // Element leaves a zero-sized rectangle pinned to the corner; stretching makes it fill the
    // canvas, so the red area shows the canvas's own extent.
    square.Stretch();
    square.gameObject().AddComponent<Image>().color = Color(1, 0, 0);
    Step();

    auto& graphics = engine.Service<Graphics>();
    // The probes lie 0.2 units on either side of the edge at 6, about 6 pixels each, enough to
    // keep clear of a blended edge. They go through the camera, so canvas and camera must agree on
    // the projection.
    const glm::vec3 inside = camera.WorldToScreenPoint({5.8f, 5.8f, 0});
    const glm::vec3 outside = camera.WorldToScreenPoint({6.2f, 5.0f, 0});
    EXPECT_TRUE(testing_support::Near(graphics.ReadPixel(int(inside.x), int(inside.y)), Color(1, 0, 0)));
    EXPECT_TRUE(testing_support::Near(graphics.ReadPixel(int(outside.x), int(outside.y)), Color(0, 0, 0)));
}

}  // namespace
