/*
 * Plays one level from start to finish with a bot and reports what happened. It sets up a silent,
 * undrawn engine, loads the level's scene, then alternates between running frames until the bot
 * can aim and letting it fire, until the game is decided or the frame cap is reached. Event
 * handlers count phases, shots and lost sources along the way, and the record is completed from
 * those counts and the manager's final state.
 */
#include "playtest/Playthrough.h"

#include <memory>

#include "bubbles/BubbleFormation.h"
#include "data/GameData.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Graphics.h"
#include "platform/storage/KeyValueStore.h"
#include "playtest/Bot.h"
#include "scenes/GameContent.h"
#include "scenes/Scenes.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"

namespace playtest {

PlayRecord Playthrough::Play(const GameAssets& assets, int32_t level, const Strategy& strategy, uint32_t seed,
                             std::unique_ptr<engine::KeyValueStore> store) {
    PlayRecord record;
    record.level = level;
    record.strategy = strategy;
    record.seed = seed;

    engine::Engine engine;
    engine.SetStore(std::move(store));
    // As `bubbles --level N` does: the levels before it stored as finished.
    GameData::SetLevelsFinished(level - 1);
    engine.Service<engine::AudioSystem>().UseBackend(std::make_unique<engine::SilentBackend>());
    engine.Service<engine::Graphics>().SetDrawingEnabled(false);
    scenes::GameContent content = scenes::GameContent::Build(engine, assets);
    scenes::RegisterScenes(engine, content);
    // Seeded before the scene loads, so that random draws made during loading follow the seed too.
    engine.random().Seed(seed);
    // Another generator for the bot's own choices, so that they never shift the game's draws.
    Bot bot(engine, strategy, seed * 2654435761u + 1u, FrameSeconds);

    uint32_t shotsThisPhase = 0;
    // The handlers below capture locals of this call by reference, so none of them may run after
    // it returns.
    engine::Connections connections;
    connections += GameManager::OnPhaseWon.Subscribe([&] {
        ++record.phasesCleared;
        // Exactly one shot since the phase began. The reset below starts the count again for the
        // next phase; without it only the first phase could ever qualify.
        if (shotsThisPhase == 1) ++record.phasesClearedByFirstShot;
        shotsThisPhase = 0;
    });
    connections += BubbleShooter::OnProjectileShot.Subscribe([&] { ++shotsThisPhase; });
    uint32_t sourcesGone = 0;
    connections += BubbleFormation::OnSourceDestroyed.Subscribe([&] { ++sourcesGone; });

    engine.LoadSceneNow(1);
    engine.Frame(FrameSeconds);
    GameManager* manager = GameManager::Instance.Get();
    // A level that did not come up is reported as a soft-lock, with its shots, phases and frames
    // left at 0.
    if (!manager || !manager->Shooter() || !manager->Shooter()->Magazine()) {
        record.softLock = true;
        return record;
    }
    record.shotsAllowed = manager->Shooter()->Magazine()->Count();
    record.phases = static_cast<uint32_t>(manager->PhaseCount());
    const float cap = SecondsCapBase + SecondsPerShotCap * static_cast<float>(record.shotsAllowed);
    // With 30 shots the cap is 60 + 20 * 30 = 660 game seconds, about 39,600 frames.
    const auto capFrames = static_cast<uint64_t>(cap / FrameSeconds);

    auto frames = [&] { return engine.time().frameCount; };
    while (frames() < capFrames && manager->State() == GameState::Playing) {
        if (!bot.ReadyToAim()) {
            engine.Frame(FrameSeconds);
            continue;
        }
        std::optional<Bot::Aim> aim = bot.Choose();
        if (!aim) {
            ++record.blindShots;
            aim = bot.Predict({0.0f, 1.0f});
        }
        // The counter runs over the whole play, so only the difference across this one shot tells
        // whether it removed a source.
        const uint32_t sourcesBefore = sourcesGone;
        bot.Fire(*aim);
        // The values are unsigned: once frames() has passed the cap, a plain subtraction would
        // wrap to a huge number. The min turns that into 0 frames left.
        bot.WaitForRest(static_cast<int>(capFrames - std::min(capFrames, frames())));
        if (aim->ends == Bot::Ends::Source) {
            ++record.sourceAims;
            if (sourcesGone == sourcesBefore) ++record.sourceAimsMissed;
        }
    }
    // The loss or win of the last shot is settled at the end of the frame that decided it.
    record.won = manager->State() == GameState::Won;
    record.softLock = manager->State() == GameState::Playing;
    record.shots = static_cast<uint32_t>(bot.shotsFired());
    record.seconds = engine::Time::timeSinceLevelLoad();
    // Of 3 phases, a loss after clearing 1 counts 2 reached, and a win counts 3. The min covers a
    // play that cleared the last phase but was not yet marked won, which would otherwise count 4.
    record.phasesReached = std::min(record.phases, record.phasesCleared + (record.won ? 0u : 1u));
    record.frames = frames();
    // The store's writer finishes while the engine still stands.
    engine.SetStore(nullptr);
    return record;
}

}  // namespace playtest
