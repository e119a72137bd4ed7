#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "game/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

/// Shown once a level is won: its stars, a line on how it was won, the gems it earned and the shots
/// the player had left. After a moment the shots count down into the bonus gems they earned; the
/// win has already stored those gems, so the count is only what the player sees. "Next" goes on to
/// the level after the stored progress; "Try Again" plays the level just won once more.
class WinScreen : public engine::Behaviour<WinScreen> {
public:
    using Stars = std::array<engine::Ref<engine::Image>, 3>;

    /// How long the screen shows the win as it stood before the shots start to count down.
    static constexpr float CountDelay = 0.6f;
    /// The count takes this long per shot, and never more than CountLongest in all.
    static constexpr float CountStep = 0.08f;
    static constexpr float CountLongest = 1.5f;

    WinScreen() = default;
    WinScreen(engine::Ref<engine::Text> currencyTextMesh, engine::Ref<engine::Text> bubblesRemainingTextMesh,
              engine::Ref<engine::Text> summaryTextMesh, Stars stars, engine::Color unearnedStarColor)
        : currencyTextMesh(std::move(currencyTextMesh)),
          bubblesRemainingTextMesh(std::move(bubblesRemainingTextMesh)),
          summaryTextMesh(std::move(summaryTextMesh)),
          stars(std::move(stars)),
          unearnedStarColor(unearnedStarColor) {}

    void Start() override;
    void Update() override;

    void TryAgainPressed();
    void NextPressed();

    /// The shots row's icons: the bubble while it counts shots, the gem once they are paid as gems.
    engine::Ref<engine::SceneObject> shotsIcon;
    engine::Ref<engine::SceneObject> bonusIcon;

    /// The line under the stars: how the level was won.
    static std::string Summary(const GameManager::WinResult& win);
    /// Whether the count of the shots into gems is done (at once when there was nothing to count).
    bool Counted() const { return _shown == _shotsLeft; }

private:
    void ShowCount(uint32_t turned);

    engine::Ref<engine::Text> currencyTextMesh;
    engine::Ref<engine::Text> bubblesRemainingTextMesh;
    engine::Ref<engine::Text> summaryTextMesh;
    Stars stars;
    engine::Color unearnedStarColor;

    // Run time
    uint64_t _earned = 0;  // the level's gems before the bonus
    uint32_t _shotsLeft = 0;
    uint32_t _bonusGems = 0;
    uint32_t _shown = 0;    // shots turned into gems on screen so far
    bool _counted = false;  // the count ran to its end (not set for a screen shown without a win)
    float _counting = 0.0f;
};
