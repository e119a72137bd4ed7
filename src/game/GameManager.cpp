#include "game/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/IProjectile.h"
#include "data/BubbleSetData.h"
#include "data/ConfigData.h"
#include "data/GameData.h"
#include "data/PrefabsData.h"
#include "game/BuyExtraBubbles.h"
#include "game/LevelReload.h"
#include "levels/LevelInfo.h"
#include "levels/LevelPhase.h"
#include "levels/LevelsData.h"
#include "platform/Random.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/RestWatch.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"
#include "shooter/TimeManager.h"

GameManager::GameManager(Fields fields)
    : levels(std::move(fields.levels)),
      prefabs(std::move(fields.prefabs)),
      config(std::move(fields.config)),
      bubbleSet(std::move(fields.bubbleSet)),
      tutorialConfig(std::move(fields.tutorialConfig)),
      _shooterPoint(fields.shooterPoint) {}

const ConfigData& GameManager::Config() const { return _level->LevelAsInt < 2 ? *tutorialConfig : *config; }

LevelPhase* GameManager::CurrentPhase() const {
    return _remainingPhases.empty() ? nullptr : _remainingPhases.front().Get();
}

std::vector<BubbleFormation*> GameManager::FormationsInPlay() const {
    LevelPhase* phase = CurrentPhase();
    return phase ? phase->BubbleFormations() : std::vector<BubbleFormation*>{};
}

void GameManager::Awake() {
    Instance = *this;
    Current = *this;
    // A level reloaded while paused starts at normal speed.
    TimeManager::SetTimeScale(1.0f);
    InitializeLevelInfo();
    SpawnWalls();
    SpawnPhases();
    SpawnShooter();
    // Last, and in this frame: a spawned bubble's colour identifier is gone after it.
    RandomizePhasesColors();
}

void GameManager::InitializeLevelInfo() { _level = &levels->GetLevelInfo(); }

void GameManager::SpawnWalls() {
    if (engine::SceneObject* walls = prefabs->GameWalls())
        engine::Engine::Current().Instantiate(*walls, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr);
}

void GameManager::SpawnPhases() {
    auto& engine = engine::Engine::Current();
    int index = 0;
    for (LevelPhase* prefab : _level->PhasesPrefabs()) {
        if (!prefab) continue;  // the loader builds every phase template with its LevelPhase
        const glm::vec3 position(0.0f, static_cast<float>(index++) * SpacingBetweenPhases, 0.0f);
        engine::SceneObject& spawned = engine.Instantiate(prefab->gameObject(), position, glm::quat(1, 0, 0, 0));
        auto* phase = spawned.GetComponent<LevelPhase>();
        phase->Initialize(*this);
        _remainingPhases.emplace_back(phase);
    }
    _phaseCount = _remainingPhases.size();
}

void GameManager::SpawnShooter() {
    engine::SceneObject* prefab = prefabs->BubbleShooterPrefab();
    if (!prefab || !_shooterPoint) return;
    engine::Transform& point = _shooterPoint->transform();
    engine::SceneObject& spawned =
        engine::Engine::Current().Instantiate(*prefab, point.position(), point.rotation(), &point);
    _shooter = spawned.GetComponent<BubbleShooter>();
    if (_shooter) _shooter->Initialize(*this);
}

void GameManager::RandomizePhasesColors() {
    auto pool = bubbleSet->Bubbles();
    _level->FinalDistinctDatas.clear();
    for (size_t i = 0; i < _level->DistinctStartingColors.size(); ++i) {
        // The loader refuses a level with more colours than the set; an empty pool cannot happen.
        if (pool.empty()) break;
        const int drawn = engine::Random::Range(0, static_cast<int>(pool.size()));
        _level->FinalDistinctDatas.push_back(pool[static_cast<size_t>(drawn)]);
        pool.erase(pool.begin() + drawn);
    }

    const auto& ids = _level->DistinctStartingColors;
    for (const auto& phase : _remainingPhases)
        for (BubbleFormation* formation : phase->BubbleFormations())
            for (Bubble* bubble : formation->RemainingBubbles()) {
                const auto found = std::find(ids.begin(), ids.end(), bubble->StartingColorID());
                const auto index = static_cast<size_t>(found - ids.begin());
                if (index < _level->FinalDistinctDatas.size()) bubble->Initialize(_level->FinalDistinctDatas[index]);
            }
}

std::shared_ptr<const BubbleData> GameManager::GetRandomBubbleData() const {
    const auto& set = bubbleSet->Bubbles();
    std::shared_ptr<const BubbleData> fallback = set.empty() ? nullptr : set.front();  // returned by move
    if (_remainingPhases.empty()) return fallback;
    auto pick = [](const std::vector<std::shared_ptr<const BubbleData>>& datas) {
        return datas[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(datas.size())))];
    };
    if (LevelPhase* current = CurrentPhase()) {
        const auto datas = current->RemainingDistinctDatas();
        if (!datas.empty()) return pick(datas);
    }
    if (_remainingPhases.size() > 1)
        if (LevelPhase* next = _remainingPhases[1].Get()) {
            const auto datas = next->RemainingDistinctDatas();
            if (!datas.empty()) return pick(datas);
        }
    return fallback;
}

void GameManager::OnEnable() {
    // In this order: a destroyed source is credited, then may clear the phase (and win, leaving
    // Playing), and only then the loss test runs.
    _connections += OnGameWon.Subscribe([this] { HandleWin(); });
    _connections += OnGameLost.Subscribe([this] { HandleLose(); });
    _connections += BubbleFormation::OnSourceDestroyed.Subscribe([this] { RewardSourceDestroyed(); });
    _connections += BubbleFormation::OnBubbleCollected.Subscribe([this] { RewardBubbleCollected(); });
    _connections += BubbleFormation::OnSourceDestroyed.Subscribe([this] { CheckIfPhaseWon(); });
    _connections += BubbleFormation::OnSourceDestroyed.Subscribe([this] { CheckIfGameLost(); });
    _connections += BubbleFormation::OnChainReactionFinished.Subscribe([this] { CheckIfGameLost(); });
    _connections += BubbleBomb::OnExploded.Subscribe([this] { CheckIfGameLost(); });
    _connections += IProjectile::OnDied.Subscribe([this] { CheckIfGameLost(); });
    _connections += BuyExtraBubbles::OnBuySucceeded.Subscribe([this] {
        _shotsBought += Config().BuyExtraBubblesAmount();
        ResetState();
    });
}

void GameManager::OnDisable() { _connections.Clear(); }

void GameManager::AddToStoredGems(uint32_t gems) {
    // Widened, so a huge stored total saturates instead of wrapping negative.
    const int64_t total = static_cast<int64_t>(GameData::TotalPlayerCurrency()) + gems;
    GameData::SetTotalPlayerCurrency(
        static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));
}

void GameManager::Credit(uint32_t gems) {
    AddToStoredGems(gems);
    // The level's own count saturates the same way: the largest tuning the files accept would wrap
    // it within one source and a few bubbles.
    _currencyEarnedThisLevel = static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{_currencyEarnedThisLevel} + gems, std::numeric_limits<uint32_t>::max()));
}

void GameManager::RewardSourceDestroyed() { Credit(Config().CurrencyPerSource()); }

void GameManager::RewardBubbleCollected() { Credit(Config().CurrencyPerBubble()); }

void GameManager::CheckIfPhaseWon() {
    if (_state != GameState::Playing) return;
    LevelPhase* phase = CurrentPhase();
    if (!phase) return;
    // The source that just went is still in the hierarchy until the frame's end.
    for (BubbleFormation* formation : phase->BubbleFormations())
        if (BubbleFormationSource* source = formation ? formation->Source() : nullptr)
            if (!source->IsPendingDestroy()) return;
    AdvancePhaseOrWin();
}

void GameManager::AdvancePhaseOrWin() {
    if (LevelPhase* phase = CurrentPhase()) engine::Destroy(phase->gameObject());
    _remainingPhases.pop_front();
    if (!_remainingPhases.empty())
        StartCoroutine(Co_AdvancePhase());
    else
        RaiseGameWon();
    OnPhaseWon.Invoke();
}

engine::Coroutine GameManager::Co_AdvancePhase() {
    // The pause before the slide is part of it: the window keeps its full rate.
    const engine::RestWatch::Claim busy = engine::RestWatch::Hold();
    co_await engine::WaitForSeconds{Config().DelayBetweenPhases()};
    // Every phase left slides down together, so the next arrives where the cleared one was.
    for (const auto& phase : _remainingPhases)
        if (phase) {
            engine::Transform& moved = phase->transform();
            engine::Tween::MoveY(moved, moved.position().y - SpacingBetweenPhases, PhaseSlideSeconds);
        }
    OnPhaseStarted.Invoke();
}

void GameManager::CheckIfGameLost() {
    if (_state != GameState::Playing) return;
    bool formationsLeft = false;
    for (const auto& phase : _remainingPhases)
        if (phase)
            for (BubbleFormation* formation : phase->BubbleFormations()) {
                // A source that went this frame (a bomb bursting on it) is settled at the frame's
                // end, where its OnSourceDestroyed pays it, clears the phase or wins, and then
                // runs this test: decided now, the loss would beat the win the same shot brings.
                if (formation->GoingThisFrame()) return;
                formationsLeft = true;
            }
    if (!formationsLeft) return;
    if (!_shooter || !_shooter->Magazine() || _shooter->Magazine()->Count() != 0) return;
    // The last shot may still be flying when an earlier shot's chain reaction ends: it could
    // still clear the level, so the test waits for it to land.
    if (_shooter->ProjectileInFlight()) return;
    RaiseGameLost();
}

void GameManager::HandleWin() {
    // A level won again (replayed from the win screen) never lowers the progress.
    GameData::SetLevelsFinished(std::max(GameData::LevelsFinished(), _level->LevelAsInt));
    _state = GameState::Won;
    SettleWin();
    StartCoroutine(Co_WaitSpawnPrefab(Config().DelayBetweenPhases(), prefabs->WinScreenPrefab()));
}

void GameManager::SettleWin() {
    const BubbleMagazine* magazine = _shooter ? _shooter->Magazine() : nullptr;
    WinResult win;
    win.shotsLeft = magazine ? magazine->Count() : 0;
    // Shots bought after a loss are not the level's own: what they leave earns gems, not stars.
    const uint32_t ownShotsLeft = win.shotsLeft - std::min(win.shotsLeft, _shotsBought);
    win.stars = _level->Thresholds().StarsFor(ownShotsLeft);
    win.withBoughtShots = _shotsBought > 0;
    win.bonusGems = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{win.shotsLeft} * Config().CurrencyPerShotLeft(),
                                                             std::numeric_limits<uint32_t>::max()));
    win.previousBestStars = GameData::BestStars(_level->LevelAsInt);
    if (static_cast<int32_t>(win.stars) > win.previousBestStars)
        GameData::SetBestStars(_level->LevelAsInt, static_cast<int32_t>(win.stars));
    // Paid now, not as the win screen counts it up: closing the game mid-count loses nothing. The
    // level's own count (its score) stays what the board paid.
    AddToStoredGems(win.bonusGems);
    _win = win;
}

void GameManager::HandleLose() {
    _state = GameState::Failed;
    const ConfigData& tuning = Config();
    const int64_t gems = GameData::TotalPlayerCurrency();
    const int64_t price = tuning.BuyExtraBubblesPrice();
    if (gems < price) {
        StartCoroutine(Co_WaitSpawnPrefab(FailScreenDelay, prefabs->FailScreenPrefab()));
        return;
    }
    engine::SceneObject* offer = prefabs->BuyExtraBubbles();
    if (!offer || !_shooter) return;
    engine::Transform& shooter = _shooter->transform();
    engine::SceneObject& spawned = engine::Engine::Current().Instantiate(
        *offer, shooter.position() + glm::vec3(0.0f, OfferAboveShooter, 0.0f), glm::quat(1, 0, 0, 0), &shooter);
    if (auto* buy = spawned.GetComponent<BuyExtraBubbles>())
        buy->Initialize(tuning.BuyExtraBubblesPrice(), tuning.BuyExtraBubblesAmount());
}

void GameManager::ResetState() { _state = GameState::Playing; }

void GameManager::Start() {
    OnLevelStarted.Invoke(_level->LevelAsInt);
    StartSequence();
}

void GameManager::StartSequence() {
    engine::Camera* camera = engine::Camera::main();
    if (engine::SceneObject* fade = prefabs->FadeCanvasPrefab()) {
        engine::SceneObject& spawned = engine::Engine::Current().Instantiate(*fade);
        if (auto* animator = spawned.GetComponent<engine::Animator>()) animator->Play("FadeIn");
    }
    if (camera && !_remainingPhases.empty()) {
        engine::Transform& cameraTransform = camera->transform();
        engine::Tween::MoveY(cameraTransform, _remainingPhases.back()->transform().position().y, 0.0f);
        engine::Tween::MoveY(cameraTransform, _remainingPhases.front()->transform().position().y,
                             static_cast<float>(_remainingPhases.size()));
    }
    OnPhaseStarted.Invoke();
}

void GameManager::Update() {
    if (engine::Input::GetKeyDown("~")) LevelReload::ReloadKeepingSpeed();
}

engine::Coroutine GameManager::Co_WaitSpawnPrefab(float seconds, engine::Ref<engine::SceneObject> prefab) {
    // An end screen is on its way: it arrives at the full rate.
    const engine::RestWatch::Claim busy = engine::RestWatch::Hold();
    co_await engine::WaitForSeconds{seconds};
    if (prefab) engine::Engine::Current().Instantiate(*prefab);
}
