/*
 * Plays a level from code: it picks an aim for the loaded projectile and performs it as a press, a
 * drag and a release, stepping the engine itself. A turn runs WaitUntilReady, then Choose or
 * ChooseMiss, then Fire, then WaitForRest. Choosing predicts where the projection line ends, for
 * one angle or a whole fan of them, and ranks the results. Scene objects are looked up again at
 * each use rather than kept. Predict, DragPoint and Fire use the magazine unchecked, so ReadyToAim
 * must hold first.
 */
#include "playtest/Bot.h"

#include <algorithm>
#include <cmath>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/IProjectile.h"
#include "bubbles/SourceBubble.h"
#include "game/GameManager.h"
#include "levels/LevelPhase.h"
#include "platform/core/RestWatch.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"
#include "shooter/BubbleShooterProjectionLine.h"

namespace playtest {

namespace {

// Casts across the class hierarchy at run time. A null projectile and one that is no component
// both give null, so one test of the result covers both.
engine::Component* ComponentOf(IProjectile* projectile) { return dynamic_cast<engine::Component*>(projectile); }

glm::vec2 Towards(float degrees) {
    const float radians = glm::radians(degrees);
    return {std::cos(radians), std::sin(radians)};
}

// Undoes Towards: straight up, (0, 1), gives 90, and upward directions lie between 0 and 180.
float DegreesOf(glm::vec2 direction) { return glm::degrees(std::atan2(direction.y, direction.x)); }

glm::vec2 ScreenOf(glm::vec2 world) {
    return glm::vec2(engine::Camera::main()->WorldToScreenPoint(glm::vec3(world, 0.0f)));
}

// The widest the bot aims: the drag then still ends DragReach * sin(10 deg) = 1.04 above the
// shooter, past its aiming threshold.
constexpr float LowestDegrees = 10.0f;
// The mirror of the lowest: sin(170 deg) equals sin(10 deg), so the drag ends equally high on
// either side.
constexpr float HighestDegrees = 170.0f;
// How close the camera must be to the phase being played: its glide and a phase's slide end
// exactly on it.
constexpr float OnThePhase = 0.001f;

}  // namespace

Bot::Bot(engine::Engine& engine, Strategy strategy, uint32_t seed, float frameSeconds)
    : _engine(engine), _strategy(strategy), _random(seed), _frameSeconds(frameSeconds) {
    // The event belongs to the class, not to one shooter, so the count carries on when a level
    // brings a new shooter. The callback holds this bot's address, so the bot must stay where it
    // was made.
    _connections += BubbleShooter::OnProjectileShot.Subscribe([this] { ++_shotsFired; });
}

GameManager* Bot::Manager() const { return GameManager::Instance.Get(); }
// Null passes down the chain: without a manager there is no shooter, and without a shooter no
// magazine.
BubbleShooter* Bot::Shooter() const { return Manager() ? Manager()->Shooter() : nullptr; }
BubbleMagazine* Bot::Magazine() const { return Shooter() ? Shooter()->Magazine() : nullptr; }

void Bot::Step() { _engine.Frame(_frameSeconds); }

bool Bot::InPlay() const {
    const GameManager* manager = Manager();
    const BubbleShooter* shooter = Shooter();
    const BubbleMagazine* magazine = Magazine();
    return manager && manager->State() == GameState::Playing && shooter &&
           shooter->State() != BubbleShooter::ShooterState::Locked && magazine && magazine->Count() > 0;
}

glm::vec2 Bot::FiringPoint() const { return glm::vec2(Magazine()->transform().position()); }

glm::vec2 Bot::LaunchPoint() const {
    const engine::Component* loaded = ComponentOf(Magazine()->TopBubble());
    const glm::vec2 slot = FiringPoint();
    if (!loaded) return slot;
    // The magazine's own glide, frame by frame (BubbleMagazine::DisplayTheQueue).
    const float share = std::clamp(_frameSeconds * BubbleMagazine::GlidePerSecond, 0.0f, 1.0f);
    glm::vec2 at(loaded->transform().position());
    // Each pass closes the same share of the gap that is left. With a share of 0.25, a gap of 0.01
    // becomes 0.0075 and then 0.005625. The clamp to 1 keeps a long frame from overshooting the
    // slot.
    for (int i = 0; i < GlideFramesBeforeTheShot; ++i) at += (slot - at) * share;
    return at;
}

bool Bot::ReadyToAim() const {
    // Must come first: it proves the manager, shooter and magazine that the lines below
    // dereference.
    if (!InPlay()) return false;
    const BubbleShooter& shooter = *Shooter();
    if (shooter.SomethingIsBeingShot()) return false;
    // Aiming is refused during the warm-up, and the formations turn in for a while after it.
    const float since = engine::Time::timeSinceLevelLoad();
    if (since < BubbleShooter::WarmUpSeconds || since < BubbleFormation::EntryRotationSeconds) return false;
    // A chain reaction still popping, or a cleared phase waiting to slide away.
    if (_engine.Service<engine::RestWatch>().claims() > 0) return false;
    // The camera's opening glide and every phase's slide end with the phase being played
    // exactly where the camera looks.
    const engine::Camera* camera = engine::Camera::main();
    const LevelPhase* phase = Manager()->CurrentPhase();
    if (!camera || !phase) return false;
    if (std::abs(camera->transform().position().y - phase->transform().position().y) > OnThePhase) return false;
    // The shot leaves from where the loaded projectile is; after a shot the next one glides in.
    IProjectile* loaded = Magazine()->TopBubble();
    const engine::Component* component = ComponentOf(loaded);
    // The top projectile can still be in the magazine while its object is already marked for
    // destruction.
    if (!component || component->gameObject().IsPendingDestroy()) return false;
    return glm::distance(glm::vec2(component->transform().position()), FiringPoint()) <= SettledDistance;
}

bool Bot::WaitUntilReady(int maxFrames) {
    for (int i = 0; i < maxFrames && !ReadyToAim(); ++i) {
        const GameManager* manager = Manager();
        if (manager && manager->State() != GameState::Playing) return false;
        Step();
    }
    // Tested once more because the last permitted step may have made the bot ready. With maxFrames
    // of 0 this is the only test.
    return ReadyToAim();
}

// Without a projection line or a loaded projectile the aim keeps its origin and direction and ends
// in Nothing, which the scoring rejects.
Bot::Aim Bot::Predict(glm::vec2 direction) const {
    Aim aim;
    aim.origin = LaunchPoint();
    aim.direction = direction;
    BubbleShooter* shooter = Shooter();
    auto* line = shooter ? shooter->GetComponent<BubbleShooterProjectionLine>() : nullptr;
    IProjectile* projectile = Magazine()->TopBubble();
    if (!line || !projectile) return aim;
    const auto projection = BubbleShooterProjectionLine::GetProjection(aim.origin, direction, projectile,
                                                                       line->MaxBounces(), line->LayerMask());
    aim.landing = projection.landing;
    auto* target = dynamic_cast<engine::Component*>(projection.target);
    if (!target) {
        aim.ends = projection.bursts ? Ends::Bursts : Ends::Nothing;
        return aim;
    }
    // Starts from the general case and narrows it: a source wins over a bubble, and a target that
    // is neither stays Bubble. OwnColour also needs the loaded projectile to be a Bubble itself.
    aim.ends = Ends::Bubble;
    if (target->gameObject().GetComponent<SourceBubble>()) {
        aim.ends = Ends::Source;
    } else if (const auto* bubble = target->gameObject().GetComponent<Bubble>()) {
        const Bubble* loaded = ComponentOf(projectile)->gameObject().GetComponent<Bubble>();
        if (loaded && bubble->Data() == loaded->Data()) aim.ends = Ends::OwnColour;
    }
    return aim;
}

std::vector<Bot::Scanned> Bot::Scan() const {
    std::vector<Scanned> scanned;
    scanned.reserve(601);
    // Counted in whole quarters, so every angle is exact.
    for (int quarter = 60; quarter <= 660; ++quarter) {
        const float degrees = 0.25f * static_cast<float>(quarter);
        scanned.push_back({Predict(Towards(degrees)), degrees});
    }
    return scanned;
}

// With toWin the order is source, own colour, other bubble. Without it, another bubble comes
// first, own colour is the last resort and a source is refused.
std::optional<Bot::Aim> Bot::Strongest(bool toWin) const {
    auto score = [toWin](Ends ends) {
        switch (ends) {
            case Ends::Source: return toWin ? 3 : -1;
            case Ends::OwnColour: return toWin ? 2 : 0;
            case Ends::Bubble: return 1;
            default: return -1;
        }
    };
    std::optional<Scanned> best;
    // Starting below every accepted score makes the first accepted candidate win outright, so best
    // is set before the tie test reads it. On a tie, 95 degrees beats 80, being 5 from vertical
    // against 10; between 85 and 95 the earlier, 85, stays.
    int bestScore = -1;
    for (const Scanned& candidate : Scan()) {
        const int s = score(candidate.aim.ends);
        if (s < 0) continue;
        // Ties go to the straightest shot.
        if (s > bestScore ||
            (s == bestScore && std::abs(candidate.degrees - 90.0f) < std::abs(best->degrees - 90.0f))) {
            bestScore = s;
            best = candidate;
        }
    }
    if (!best) return std::nullopt;
    return best->aim;
}

std::optional<Bot::Aim> Bot::ChooseMiss() const { return Strongest(false); }

// The shift keeps 24 of the generator's 32 bits, which a float holds exactly, so unit runs from 0
// to just below 1. Scaling can still round the result up to high.
float Bot::Uniform(float low, float high) {
    // Spelled out rather than std::uniform_real_distribution, whose draws differ between
    // standard libraries: a play is the same wherever it runs.
    const float unit = static_cast<float>(_random() >> 8) * (1.0f / 16777216.0f);
    return low + (high - low) * unit;
}

// Strong draws no random number; the other kinds draw one per choice, except that Noisy draws none
// when there is no strong aim. Changing the number of draws changes every later choice of a seeded
// play.
std::optional<Bot::Aim> Bot::Choose() {
    switch (_strategy.kind) {
        case Strategy::Kind::Strong: return Strongest(true);
        case Strategy::Kind::Noisy: {
            const std::optional<Aim> strong = Strongest(true);
            if (!strong) return std::nullopt;
            const float error = Uniform(-_strategy.noiseDegrees, _strategy.noiseDegrees);
            // A strong aim at 163 degrees with an error of 9 would be 172 and is held at 170. The
            // new angle may end elsewhere, so it is predicted afresh.
            const float degrees = std::clamp(DegreesOf(strong->direction) + error, LowestDegrees, HighestDegrees);
            return Predict(Towards(degrees));
        }
        case Strategy::Kind::Casual: {
            const std::vector<Scanned> scanned = Scan();
            // Points into scanned, which must stay unchanged until the pick has been copied out.
            std::vector<const Aim*> matching;
            for (const Scanned& candidate : scanned)
                if (candidate.aim.ends == Ends::OwnColour) matching.push_back(&candidate.aim);
            if (matching.empty())
                for (const Scanned& candidate : scanned)
                    if (candidate.aim.ends == Ends::Bubble || candidate.aim.ends == Ends::Source)
                        matching.push_back(&candidate.aim);
            if (matching.empty()) return Predict(Towards(Uniform(LowestDegrees, HighestDegrees)));
            // Draws among angles, not targets: a bubble hit by 30 of the angles is three times as
            // likely as one hit by 10.
            const auto pick = static_cast<size_t>(Uniform(0.0f, static_cast<float>(matching.size())));
            // The draw can round up to the size itself: of 3 aims, a pick of 3 becomes 2.
            return *matching[std::min(pick, matching.size() - 1)];
        }
        case Strategy::Kind::Random: return Predict(Towards(Uniform(LowestDegrees, HighestDegrees)));
    }
    return std::nullopt;
}

glm::vec2 Bot::DragPoint(const Aim& aim) const { return FiringPoint() + aim.direction * DragReach; }

// Each input gets a frame of its own. LaunchPoint counts on this sequence, so adding or removing a
// Step means changing GlideFramesBeforeTheShot too.
bool Bot::Fire(const Aim& aim) {
    auto& input = _engine.Service<engine::InputSystem>();
    const int before = _shotsFired;
    const glm::vec2 drag = DragPoint(aim);
    input.Press(ScreenOf(FiringPoint() + glm::vec2(0.0f, 3.0f)));
    Step();
    input.Move(ScreenOf(drag));
    Step();
    input.Release(ScreenOf(drag));
    Step();
    return _shotsFired > before;
}

bool Bot::WaitForRest(int maxFrames) {
    auto resting = [this] {
        const GameManager* manager = Manager();
        // A level that is over, or gone, counts as rest; otherwise the wait would run on to its
        // limit.
        if (!manager || manager->State() != GameState::Playing) return true;
        const BubbleShooter* shooter = Shooter();
        return !(shooter && shooter->SomethingIsBeingShot()) && _engine.Service<engine::RestWatch>().claims() == 0;
    };
    for (int i = 0; i < maxFrames; ++i) {
        if (resting()) return true;
        Step();
    }
    return resting();
}

}  // namespace playtest
