#include "game/GameManager.h"

#include <algorithm>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "platform/Random.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "shooter/BubbleShooter.h"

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

void GameManager::Awake() {
    Instance = *this;
    // A level reloaded while paused starts at normal speed.
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(0.02f);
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
    const std::shared_ptr<const BubbleData> fallback = set.empty() ? nullptr : set.front();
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
    if (engine::Input::GetKeyDown("~"))
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

engine::Coroutine GameManager::Co_WaitSpawnPrefab(float seconds, engine::Ref<engine::SceneObject> prefab) {
    co_await engine::WaitForSeconds{seconds};
    if (prefab) engine::Engine::Current().Instantiate(*prefab);
}
