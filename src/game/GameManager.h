#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "game/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/coroutine/Coroutine.h"
#include "platform/events/Connections.h"
#include "platform/events/Event.h"
#include "platform/events/OwnedEvent.h"
#include "shooter/IShooterHub.h"

class BubbleData;
class BubbleSetData;
class BubbleShooter;
class ConfigData;
class LevelInfo;
class LevelPhase;
class LevelsData;
class PrefabsData;
namespace engine {
class SceneObject;
}

/// The hub of the "Level" scene. When created it builds the level the stored progress selects,
/// all in one frame: the walls, the phases 25 units apart with their formations, the shooter, and
/// the colours of every bubble. Before its first frame it announces the level and glides the camera
/// from the top phase down to the first. A level lives exactly as long as the scene: every way on
/// reloads it, and the manager builds everything again from the stored progress.
/// Its OnGameWon and OnGameLost are declared with what the shooter hears of the level.
class GameManager : public engine::Behaviour<GameManager>, public IShooterHub {
public:
    static inline engine::OwnedEvent<GameManager, int32_t> OnLevelStarted;
    static inline engine::OwnedEvent<GameManager> OnPhaseStarted;
    static inline engine::OwnedEvent<GameManager> OnPhaseWon;

    /// How far apart the phases stack: the next phase's lowest bubble (at most 6.825 under its
    /// middle) stays above the view of the tallest screen shape (9:21, 14.7 units above the middle).
    static constexpr float SpacingBetweenPhases = 22.0f;
    /// Where the extra-shots offer stands, above the shooter.
    static constexpr float OfferAboveShooter = 2.1f;
    /// How long the remaining phases take to slide down one place.
    static constexpr float PhaseSlideSeconds = 1.25f;
    /// A loss without the gems for the offer shows the fail screen this much later.
    static constexpr float FailScreenDelay = 0.5f;

    /// The manager of the running scene; set when a manager is created and never cleared, so it
    /// reads null once that manager is gone.
    static inline engine::Ref<GameManager> Instance;

    /// The assets and scene references a scene builder hands over.
    struct Fields {
        std::shared_ptr<LevelsData> levels;
        std::shared_ptr<const PrefabsData> prefabs;
        std::shared_ptr<const ConfigData> config;
        std::shared_ptr<const BubbleSetData> bubbleSet;
        std::shared_ptr<const ConfigData> tutorialConfig;
        engine::Ref<engine::SceneObject> shooterPoint;
    };

    /// What a win earned, settled (stored and credited) the moment the level is won.
    struct WinResult {
        uint32_t stars = 1;             // 1 to 3, by the shots the level's own allowance left
        uint32_t shotsLeft = 0;         // every shot left in the magazine, bought ones included
        uint32_t bonusGems = 0;         // paid for those shots, already in the stored total
        int32_t previousBestStars = 0;  // the level's best before this win: 0 when never won
        bool withBoughtShots = false;   // won after buying shots from the offer
    };

    GameManager() = default;
    explicit GameManager(Fields fields);

    const PrefabsData& Prefabs() const override { return *prefabs; }
    /// The tuning in force: the tutorial tuning below level 2, the ordinary one from level 2 on.
    const ConfigData& Config() const override;
    BubbleShooter* Shooter() const { return _shooter.Get(); }
    LevelInfo& Level() const override { return *_level; }
    GameState State() const { return _state; }
    bool IsPlaying() const override { return _state == GameState::Playing; }
    std::vector<BubbleFormation*> FormationsInPlay() const override;
    uint32_t CurrencyEarnedThisLevel() const { return _currencyEarnedThisLevel; }
    /// Set once the level is won.
    const std::optional<WinResult>& LastWin() const { return _win; }
    /// The level's phases, and how many of them are cleared so far.
    size_t PhaseCount() const { return _phaseCount; }
    size_t PhasesCleared() const { return _phaseCount - _remainingPhases.size(); }
    /// The catalogue the level came from: the end screens ask it to replay a level.
    LevelsData& Levels() const { return *levels; }
    /// The phase being played, or null once every phase is cleared.
    LevelPhase* CurrentPhase() const;

    /// The magazine's colour draw, preferring colours still present in the phase being played.
    std::shared_ptr<const BubbleData> GetRandomBubbleData() const override;

    /// Waits `seconds` of game time, then spawns `prefab` at its own pose with no parent.
    engine::Coroutine Co_WaitSpawnPrefab(float seconds, engine::Ref<engine::SceneObject> prefab);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // What the board tells the manager: gems, phase progress, win and loss.
    void RewardSourceDestroyed();
    void RewardBubbleCollected();
    void CheckIfPhaseWon();
    void CheckIfGameLost();
    void AdvancePhaseOrWin();
    engine::Coroutine Co_AdvancePhase();
    void HandleWin();
    void HandleLose();
    void ResetState();
    void Credit(uint32_t gems);
    static void AddToStoredGems(uint32_t gems);
    void SettleWin();

    void InitializeLevelInfo();
    void SpawnWalls();
    void SpawnPhases();
    void SpawnShooter();
    void RandomizePhasesColors();
    void StartSequence();

    std::shared_ptr<LevelsData> levels;
    std::shared_ptr<const PrefabsData> prefabs;
    std::shared_ptr<const ConfigData> config;
    std::shared_ptr<const BubbleSetData> bubbleSet;
    std::shared_ptr<const ConfigData> tutorialConfig;
    engine::Ref<engine::SceneObject> _shooterPoint;

    engine::Ref<BubbleShooter> _shooter;
    LevelInfo* _level = nullptr;  // a record of `levels`, which this manager keeps alive
    GameState _state = GameState::Playing;
    uint32_t _currencyEarnedThisLevel = 0;
    uint32_t _shotsBought = 0;
    size_t _phaseCount = 0;
    std::optional<WinResult> _win;
    std::deque<engine::Ref<LevelPhase>> _remainingPhases;
    engine::Connections _connections;
};
