// The aim line tells the truth: in shipped levels, a shot fired along a random aim first touches
// whatever the line said it would hit, after the same number of wall rebounds, at the places the
// line turns; a bubble lands in the slot where the line's ghost stood, and a shot the line marks
// as bursting bursts at the line's end (and only such a shot).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/IGetHitByBubbles.h"
#include "bubbles/IProjectile.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/events/Connections.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"
#include "shooter/BubbleShooterProjectionLine.h"
#include "support/GameFixture.h"

namespace {

using Projection = BubbleShooterProjectionLine::Projection;

/// Something a bubble can stick to, as it was when touched or aimed at: it may be gone since.
struct Hittable {
    engine::ObjectHandle id;
    glm::vec2 centre;
    float radius;
};
Hittable Describe(IGetHitByBubbles& hittable) {
    const auto& component = dynamic_cast<const engine::Component&>(hittable);
    const auto* collider = component.GetComponent<engine::CircleCollider2D>();
    return {component.Handle(), glm::vec2(component.transform().position()), collider ? collider->radius() : 0.0f};
}

/// What a flying projectile touched in one physics step (usually one thing).
struct Touch {
    std::vector<Hittable> hittables;  // none for walls and anything else a bubble cannot stick to
    glm::vec2 centre;                 // of the projectile as it touched
    uint64_t frame;
};

/// Notes a touch into a list shared with the test: the projectile may be gone before the test
/// reads it, or outlive the test's interest in it. Hittable things touched in the same step are
/// one entry, as neither came first; a wall and what the shot meets just after it in the same
/// step are two.
void Note(std::vector<Touch>& touches, std::vector<Hittable> hittables, glm::vec2 centre) {
    const uint64_t frame = engine::Time::frameCount();
    if (!touches.empty() && touches.back().frame == frame && !touches.back().hittables.empty() && !hittables.empty()) {
        touches.back().hittables.insert(touches.back().hittables.end(), hittables.begin(), hittables.end());
        return;
    }
    touches.push_back({std::move(hittables), centre, frame});
}

/// Put on a bubble before it is fired, so it hears every contact ahead of the handlers that make
/// the shot stick (and may pop it in the same step).
class TouchLog : public engine::Behaviour<TouchLog> {
public:
    explicit TouchLog(std::shared_ptr<std::vector<Touch>> touches = nullptr) : touches(std::move(touches)) {}
    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        std::vector<Hittable> hittables;
        if (collision.gameObject)
            if (auto* hittable = collision.gameObject->GetComponent<IGetHitByBubbles>())
                hittables.push_back(Describe(*hittable));
        Note(*touches, std::move(hittables), glm::vec2(transform().position()));
    }
    std::shared_ptr<std::vector<Touch>> touches;
};

/// Put on a bubble before it is fired: where it stood in its formation's frame when it went (a
/// chain reaction may pop it in the frame it lands).
class LandingLog : public engine::Behaviour<LandingLog> {
public:
    explicit LandingLog(std::shared_ptr<std::optional<glm::vec2>> landed = nullptr) : landed(std::move(landed)) {}
    void OnDestroy() override {
        if (transform().parent() && GetComponent<Bubble>()->FormationAttachedTo())
            *landed = glm::vec2(transform().localPosition());
    }
    std::shared_ptr<std::optional<glm::vec2>> landed;
};

class AimLineTruthTest : public testing_support::GameFixture {
protected:
    GameManager& Manager() const { return *GameManager::Instance; }
    BubbleShooter& Shooter() const { return *Manager().Shooter(); }
    BubbleMagazine& Magazine() const { return *Shooter().Magazine(); }

    /// Whether anything a shot can hit, but the loaded shots, hangs within a bubble's width of the
    /// magazine.
    bool GrownOntoTheShooter() {
        const glm::vec2 magazine(Magazine().transform().position());
        for (IGetHitByBubbles* hittable : engine.FindObjectsOfType<IGetHitByBubbles>()) {
            const auto& component = dynamic_cast<const engine::Component&>(*hittable);
            if (component.transform().IsChildOf(Magazine().transform())) continue;
            const Hittable h = Describe(*hittable);
            if (glm::distance(h.centre, magazine) < h.radius + 1.5f) return true;
        }
        return false;
    }

    /// Nothing in flight, the next projectile in its slot, and the board as it was a frame ago:
    /// every body at rest where it stood, the camera still, no bubble gone.
    bool StillThisFrame() {
        if (Shooter().SomethingIsBeingShot()) return false;
        const auto* loaded = dynamic_cast<const engine::Component*>(Magazine().TopBubble());
        if (!loaded || glm::distance(loaded->transform().position(), Magazine().transform().position()) > 1e-4f)
            return false;
        std::vector<glm::vec3> board;
        board.push_back(engine::Camera::main()->transform().position());
        board.emplace_back(static_cast<float>(engine.FindObjectsOfType<IGetHitByBubbles>().size()));
        for (engine::Rigidbody2D* body : engine.FindObjectsOfType<engine::Rigidbody2D>()) {
            if (glm::length(body->velocity()) > 1e-3f || std::abs(body->angularVelocity()) > 0.05f) return false;
            board.push_back(body->transform().position());
            board.push_back(body->transform().eulerAngles());
        }
        const bool still = board == _lastBoard;
        _lastBoard = std::move(board);
        return still;
    }
    /// Runs frames until the board has stood still long enough that nothing is still to come (a
    /// chain reaction's next pop, the next phase sliding in after its pause); false when the level
    /// is over or it never settles.
    bool WaitSettled() {
        // The opening: the camera glides a second a phase, the formations turn upright, and the
        // shooter refuses to aim for its first moments.
        const float opening = std::max({static_cast<float>(Manager().Level().PhasesPrefabs().size()),
                                        BubbleFormation::EntryRotationSeconds, BubbleShooter::WarmUpSeconds});
        while (engine::Time::timeSinceLevelLoad() < opening) Step();
        const int quiet = static_cast<int>(std::ceil((Manager().Config().DelayBetweenPhases() + 0.25f) / DT));
        int stillFor = 0;
        for (int i = 0; i < 2000; ++i) {
            if (Manager().State() != GameState::Playing || Magazine().Count() == 0) return false;
            stillFor = StillThisFrame() ? stillFor + 1 : 0;
            if (stillFor >= quiet) return true;
            Step();
        }
        return false;
    }

private:
    std::vector<glm::vec3> _lastBoard;
};

TEST_F(AimLineTruthTest, ShotsAlongRandomAimsFirstTouchWhatTheLineSaidTheyWould) {
    // Spread over the catalogue: the tutorial level, early and late rotation levels, the heaviest.
    const int32_t levels[] = {0, 4, 9, 12, 16};
    constexpr int AIMS_PER_LEVEL = 40;
    std::mt19937 random(20261223u);
    std::uniform_real_distribution<float> angle(glm::radians(15.0f), glm::radians(165.0f));

    // A bomb bursts (and is gone) in its own handler of the touch, taking what it blasts (or the
    // whole formation of a source it touched) with it: what it touched is what its circle touches
    // as it bursts, the line's target (which stood still) included.
    engine::Ref<BubbleBomb> bomb;
    std::optional<Hittable> target;
    auto log = std::make_shared<std::vector<Touch>>();
    engine::Connections connections;
    connections += BubbleBomb::OnExploded.Subscribe([&] {
        if (!bomb) return;
        const glm::vec2 at(bomb->transform().position());
        const float radius = bomb->GetComponent<engine::CircleCollider2D>()->radius();
        auto touching = [&](const Hittable& h) { return glm::distance(h.centre, at) <= radius + h.radius + 0.01f; };
        std::vector<Hittable> hittables;
        for (IGetHitByBubbles* hittable : engine.FindObjectsOfType<IGetHitByBubbles>())
            if (const Hittable h = Describe(*hittable); touching(h)) hittables.push_back(h);
        if (target && touching(*target)) hittables.push_back(*target);
        Note(*log, std::move(hittables), at);
    });

    // A shot used up bursts in its own handler of the touch: that touch is noted here.
    engine::Ref<engine::SceneObject> flying;
    bool died = false;
    connections += IProjectile::OnDied.Subscribe([&] {
        died = true;
        if (!flying || bomb) return;  // a bomb's touch is noted as it explodes
        const glm::vec2 at(flying->transform().position());
        if (!log->empty() && log->back().frame == engine::Time::frameCount() && log->back().centre == at) return;
        Note(*log, {}, at);
    });

    int aims = 0, agreed = 0, landings = 0, besideTheGhost = 0, bursts = 0;
    float worstTurn = 0.0f;  // the farthest a real rebound was from the line's corner
    std::vector<std::string> disagreements;
    for (int32_t finished : levels) {
        SCOPED_TRACE("levels finished " + std::to_string(finished));
        StartLevel(finished);
        for (int aim = 0; aim < AIMS_PER_LEVEL; ++aim) {
            if (!WaitSettled() || GrownOntoTheShooter()) {
                // Won, lost, or out of shots; or random aims have grown a formation down onto the
                // shooter, where the shot would start against it: play it again from the start.
                StartLevel(finished);
                ASSERT_TRUE(WaitSettled()) << "the level never settled after loading";
            }
            const auto* line = Shooter().GetComponent<BubbleShooterProjectionLine>();
            ASSERT_NE(line, nullptr);
            const uint32_t mask = line->LayerMask();

            const float a = angle(random);
            const glm::vec2 from(Magazine().transform().position());
            Shooter().AimTowards(glm::vec3(from + 10.0f * glm::vec2(std::cos(a), std::sin(a)), 0.0f));
            Step();
            ASSERT_EQ(Shooter().State(), BubbleShooter::ShooterState::Aiming);
            IProjectile* projectile = Magazine().TopBubble();
            ASSERT_NE(projectile, nullptr);
            engine::SceneObject& shot = dynamic_cast<engine::Component*>(projectile)->gameObject();
            const glm::vec2 origin(shot.transform().position());
            const Projection projection = BubbleShooterProjectionLine::GetProjection(
                origin, Shooter().AimDirection(), projectile, line->MaxBounces(), mask);
            ASSERT_FALSE(projection.points.empty());
            EXPECT_EQ(projection.points, line->LastProjection()) << "the line drawn is the projection";
            target = projection.target ? std::optional(Describe(*projection.target)) : std::nullopt;
            EXPECT_EQ(projection.landing.has_value(), line->Ghost() && line->Ghost()->enabled())
                << "the ghost shows exactly when the shot will stick";
            EXPECT_EQ(projection.bursts, line->BurstMark() && line->BurstMark()->enabled())
                << "the burst mark shows exactly when the shot will burst";
            // The ghost in the frame of the formation the shot will join.
            std::optional<glm::vec2> ghost;
            if (projection.landing) {
                const engine::Transform& anchor = dynamic_cast<engine::Component&>(*projection.target).transform();
                ghost = glm::vec2(anchor.parent()->InverseTransformPoint(glm::vec3(*projection.landing, 0.0f)));
                EXPECT_LT(glm::distance(glm::vec2(line->Ghost()->transform().position()), *projection.landing), 1e-4f)
                    << "the ghost stands in the slot";
            }

            log->clear();
            bomb = shot.GetComponent<BubbleBomb>();
            const engine::Ref<TouchLog> logger = shot.AddComponent<TouchLog>(log);
            auto landed = std::make_shared<std::optional<glm::vec2>>();
            const engine::Ref<LandingLog> landingLog =
                bomb ? engine::Ref<LandingLog>() : engine::Ref<LandingLog>(shot.AddComponent<LandingLog>(landed));
            flying = shot;
            died = false;
            Shooter().Shoot();
            ASSERT_TRUE(Shooter().SomethingIsBeingShot());

            // The line's corners are the walls the shot should touch first; then its target, if any.
            const size_t walls = projection.points.size() - (target ? 2 : 1);
            const size_t needed = walls + (target ? 1 : 0);
            auto touchedHittable = [&] {
                return std::any_of(log->begin(), log->end(), [](const Touch& t) { return !t.hittables.empty(); });
            };
            for (int frame = 0; frame < 600 && Shooter().SomethingIsBeingShot(); ++frame) {
                if (log->size() >= needed || touchedHittable()) break;
                Step();
            }
            // A bubble that stuck and stayed: where it stands in its formation now.
            if (ghost && !*landed && flying && flying->transform().parent() &&
                flying->GetComponent<Bubble>()->FormationAttachedTo())
                *landed = glm::vec2(flying->transform().localPosition());
            // A shot that stuck stays in the formation: later shots' touches are not its business.
            if (logger) engine.Destroy(*logger);
            if (landingLog) engine.Destroy(*landingLog);
            bomb = nullptr;
            flying = nullptr;

            ++aims;
            const std::vector<Touch>& touches = *log;
            bool ok = touches.size() >= needed;
            for (size_t i = 0; ok && i < walls; ++i) {
                ok = touches[i].hittables.empty();
                if (ok) worstTurn = std::max(worstTurn, glm::distance(touches[i].centre, projection.points[i + 1]));
            }
            if (ok && target) {
                const auto& first = touches[walls].hittables;
                ok = std::any_of(first.begin(), first.end(), [&](const Hittable& h) { return h.id == target->id; });
            }
            // Used up exactly when the line said, at its end.
            if (ok) ok = died == projection.bursts;
            if (ok && projection.bursts) {
                ok = glm::distance(touches.back().centre, projection.points.back()) < 1e-3f;
                ++bursts;
            }
            if (ok && ghost) {
                // A formation still swaying back to rest turns a little in the shot's flight (the
                // board counts as still below a slow turn): the touch then moves along the anchor,
                // and near the middle between two slots the shot may take the neighbour of the
                // ghost's. The ghost follows the sway frame by frame; a board that stood still
                // must agree exactly.
                const auto& first = touches[walls].hittables;
                const auto touched =
                    std::find_if(first.begin(), first.end(), [&](const Hittable& h) { return h.id == target->id; });
                const bool swayed = touched != first.end() && glm::distance(touched->centre, target->centre) > 1e-3f;
                ok = landed->has_value() &&
                     glm::distance(**landed, *ghost) < (swayed ? 2.0f * projection.radius + 1e-3f : 1e-3f);
                if (ok && glm::distance(**landed, *ghost) < 1e-3f) ++landings;
                if (ok && swayed && glm::distance(**landed, *ghost) >= 1e-3f) ++besideTheGhost;
            }
            if (ok) {
                ++agreed;
                continue;
            }
            std::ostringstream what;
            what << "level " << finished + 1 << ", aim " << glm::degrees(a) << " deg: the line";
            for (glm::vec2 p : projection.points) what << " (" << p.x << ", " << p.y << ")";
            if (target) what << " ends on the thing at (" << target->centre.x << ", " << target->centre.y << ")";
            if (ghost) what << ", its ghost at (" << ghost->x << ", " << ghost->y << ") in the formation";
            if (projection.bursts) what << ", bursting there";
            if (*landed) what << "; the shot landed at (" << (*landed)->x << ", " << (*landed)->y << ")";
            if (died) what << "; the shot burst";
            what << "; the shot touched";
            for (const Touch& t : touches) {
                what << " at (" << t.centre.x << ", " << t.centre.y << ")";
                if (t.hittables.empty()) what << " a wall";
                for (const Hittable& h : t.hittables)
                    what << " the thing at (" << h.centre.x << ", " << h.centre.y << ") "
                         << glm::distance(h.centre, t.centre) << " away";
                what << ";";
            }
            disagreements.push_back(what.str());
        }
    }

    std::ostringstream report;
    report << agreed << " of " << aims << " shots agreed with their aim line (" << 100.0 * agreed / std::max(aims, 1)
           << "%), " << landings << " landing in the ghost's slot (" << besideTheGhost
           << " more beside it, their formation turning in the flight), " << bursts
           << " bursting at the mark; worst rebound " << worstTurn << " from the line's corner";
    RecordProperty("agreement", report.str());
    std::cout << "[ aim line ] " << report.str() << "\n";
    for (const std::string& d : disagreements) ADD_FAILURE() << d;
    EXPECT_EQ(agreed, aims);
    EXPECT_LT(worstTurn, 1e-3f);
    // Random aims in real levels land in slots and burst at walls often enough to tell.
    EXPECT_GT(landings, aims / 4);
    EXPECT_LT(besideTheGhost, aims / 20);
    EXPECT_GT(bursts, 5);
}

}  // namespace
