#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/GameManager.h"
#include "platform/events/Connections.h"
#include "platform/ui/Button.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"
#include "support/GameFixture.h"

namespace testing_support {

/// A copy of an asset folder with some top-level fields of one JSON file replaced (for example
/// the tuning's `bombChance`); removed with the object.
class AssetVariant {
public:
    AssetVariant(const std::string& from, const std::string& file, const nlohmann::json& fields);
    ~AssetVariant();
    AssetVariant(const AssetVariant&) = delete;
    AssetVariant& operator=(const AssetVariant&) = delete;
    std::string path() const { return _folder.string(); }

private:
    std::filesystem::path _folder;
};

/// The real "Level" scene of an asset set, played the way a player plays it: pointer presses,
/// drags and releases at the screen points of world positions, through the engine's input.
/// The fixture set "shooting" has one formation per phase: a source at (0, 2.8) with a row of
/// three bubbles to its right, so a shot straight up hits the source and clears the phase.
class ShootingFixture : public GameFixture {
protected:
    /// The phase being played: its source, and the last bubble of its row, which a shot from the
    /// magazine reaches without touching the source.
    static constexpr glm::vec2 SOURCE{0.0f, 2.8f};
    static constexpr glm::vec2 ROW_END{3.5f, 2.8f};

    explicit ShootingFixture(const std::string& assets = FixtureAssets("shooting")) : GameFixture(assets) {}

    GameManager& Manager() const { return *GameManager::Instance; }
    BubbleShooter& Shooter() const { return *Manager().Shooter(); }
    BubbleMagazine& Magazine() const { return *Shooter().Magazine(); }

    glm::vec2 ScreenOf(glm::vec2 world) const;
    void PressAt(glm::vec2 world);
    void MoveTo(glm::vec2 world);
    void ReleaseAt(glm::vec2 world);
    /// Runs frames until aiming is allowed (half a second after the level loaded).
    void WaitWarmUp();
    /// Runs frames until the warm-up is over and the formations have made their entry turn.
    void WaitSettled();
    /// A tap at `world` (press in one frame, release in the next), then the release's frame.
    void TapAt(glm::vec2 world);
    /// Runs frames until nothing is in flight; false if it still is after `maxFrames`.
    bool WaitLanded(int maxFrames = 600);
    /// Taps at `world` and waits for the shot to land.
    void ShootAt(glm::vec2 world);
    /// The world point straight above the magazine, `height` up.
    glm::vec2 Above(float height = 10.0f) const;
    /// Runs frames for `seconds` of game time at normal speed.
    void StepSeconds(float seconds);

    // The UI, touched where it is drawn.
    static engine::Button* ButtonNamed(engine::Component& screen, const std::string& name);
    static std::vector<std::string> TextsOf(engine::Component& screen);
    /// The middle of a control on screen, as the UI lays it out now.
    glm::vec2 ScreenPointOf(engine::Component& control);
    /// A tap on the control through the input, then the frame after, when a reload has started.
    void Tap(engine::Component* control);
};

}  // namespace testing_support
