/*
 * Turns world positions and UI controls into pointer input, and makes altered copies of asset
 * folders. World points pass through ScreenOf to the input system, controls through ScreenPointOf,
 * and frames are stepped after each press and release of a tap. The waits step frames against the
 * time since the level loaded or the shooter's state, so a level has to be loaded first.
 */
#include "support/ShootingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "bubbles/BubbleFormation.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/TempFolder.h"

namespace testing_support {

AssetVariant::AssetVariant(const std::string& from, const std::string& file, const nlohmann::json& fields)
    : _folder(MakeUniqueFolder("assets")) {
    std::filesystem::copy(from, _folder, std::filesystem::copy_options::recursive);
    const std::filesystem::path target = _folder / file;
    nlohmann::json document;
    std::ifstream(target) >> document;
    // Each field replaces the whole top-level value, with no merging of nested objects, and a key
    // the file lacks is added.
    for (const auto& [key, value] : fields.items()) document[key] = value;
    std::ofstream(target) << document.dump(2);
}

AssetVariant::~AssetVariant() { std::filesystem::remove_all(_folder); }

glm::vec2 ShootingFixture::ScreenOf(glm::vec2 world) const {
    return glm::vec2(engine::Camera::main()->WorldToScreenPoint(glm::vec3(world, 0.0f)));
}

void ShootingFixture::PressAt(glm::vec2 world) { engine.Service<engine::InputSystem>().Press(ScreenOf(world)); }
void ShootingFixture::MoveTo(glm::vec2 world) { engine.Service<engine::InputSystem>().Move(ScreenOf(world)); }
void ShootingFixture::ReleaseAt(glm::vec2 world) { engine.Service<engine::InputSystem>().Release(ScreenOf(world)); }

void ShootingFixture::WaitWarmUp() {
    while (engine::Time::timeSinceLevelLoad() < BubbleShooter::WarmUpSeconds) Step();
}

void ShootingFixture::WaitSettled() {
    // The later of the two moments counts. The entry turn gets two extra frames, 2/64 s, so that
    // its last step has run.
    const float settled = std::max(BubbleShooter::WarmUpSeconds, BubbleFormation::EntryRotationSeconds + 2 * DT);
    while (engine::Time::timeSinceLevelLoad() < settled) Step();
}

void ShootingFixture::TapAt(glm::vec2 world) {
    PressAt(world);
    Step();
    ReleaseAt(world);
    Step();
}

bool ShootingFixture::WaitLanded(int maxFrames) {
    // Checked before each step, so with nothing in flight no frame runs. The check after the loop
    // still accepts a landing on the very last frame.
    for (int i = 0; i < maxFrames && Shooter().SomethingIsBeingShot(); ++i) Step();
    return !Shooter().SomethingIsBeingShot();
}

// Does not wait for the warm-up itself: call WaitWarmUp or WaitSettled before the first shot.
void ShootingFixture::ShootAt(glm::vec2 world) {
    TapAt(world);
    ASSERT_TRUE(WaitLanded()) << "the shot at (" << world.x << ", " << world.y << ") never landed";
}

glm::vec2 ShootingFixture::Above(float height) const {
    return glm::vec2(Magazine().transform().position()) + glm::vec2(0.0f, height);
}

// Rounds up to whole frames, so at least the time asked for passes: 0.1 s is 6.4 frames and runs
// 7.
void ShootingFixture::StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / DT))); }

engine::Button* ShootingFixture::ButtonNamed(engine::Component& screen, const std::string& name) {
    for (auto* button : screen.GetComponentsInChildren<engine::Button>())
        if (button->gameObject().name == name) return button;
    // Tap turns this null into a test failure, so a result can be handed to it unchecked.
    return nullptr;
}

std::vector<std::string> ShootingFixture::TextsOf(engine::Component& screen) {
    std::vector<std::string> texts;
    for (auto* text : screen.GetComponentsInChildren<engine::Text>()) texts.push_back(text->text);
    return texts;
}

glm::vec2 ShootingFixture::ScreenPointOf(engine::Component& control) {
    // The layout is brought up to date first, since the rectangle read below depends on it.
    engine.Service<engine::UISystem>().Layout();
    const auto& rect = *control.GetComponent<engine::RectTransform>();
    return glm::vec2(rect.localToScreen() * glm::vec4(rect.rect().center(), 0.0f, 1.0f));
}

void ShootingFixture::Tap(engine::Component* control) {
    ASSERT_NE(control, nullptr);
    // Taken once, so the release lands where the press did even if the control moves in the frame
    // between.
    const glm::vec2 at = ScreenPointOf(*control);
    auto& input = engine.Service<engine::InputSystem>();
    input.Press(at);
    Step();
    input.Release(at);
    Step(2);
}

}  // namespace testing_support
