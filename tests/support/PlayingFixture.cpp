#include "support/PlayingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/SourceBubble.h"
#include "shooter/BubbleShooterProjectionLine.h"

namespace testing_support {

namespace {

float Angle(glm::vec2 direction) { return glm::degrees(std::atan2(direction.y, direction.x)); }

}  // namespace

PlayingFixture::PlayingFixture() : ShootingFixture(ShippedAssets()) {
    _connections += BubbleFormation::OnBubbleCollected.Subscribe([this] { ++collected; });
    _connections += BubbleFormation::OnSourceDestroyed.Subscribe([this] { ++sources; });
}

std::optional<glm::vec2> PlayingFixture::ChooseAim(bool toWin) const {
    auto* line = Shooter().GetComponent<BubbleShooterProjectionLine>();
    IProjectile* projectile = Magazine().TopBubble();
    if (!line || !projectile) return std::nullopt;
    const glm::vec2 origin(dynamic_cast<engine::Component&>(*projectile).transform().position());
    const Bubble* loaded = dynamic_cast<engine::Component&>(*projectile).gameObject().GetComponent<Bubble>();
    int bestScore = -1;
    glm::vec2 best{0.0f};
    // Every quarter degree from 15 to 165, counted in whole quarters.
    for (int quarter = 60; quarter <= 660; ++quarter) {
        const float degrees = 0.25f * float(quarter);
        const float radians = glm::radians(degrees);
        const glm::vec2 direction(std::cos(radians), std::sin(radians));
        const auto projection = BubbleShooterProjectionLine::GetProjection(origin, direction, projectile,
                                                                           line->MaxBounces(), line->LayerMask());
        auto* target = dynamic_cast<engine::Component*>(projection.target);
        if (!target) continue;
        int score = 1;
        if (target->gameObject().GetComponent<SourceBubble>()) {
            score = toWin ? 3 : -1;
        } else if (auto* bubble = target->gameObject().GetComponent<Bubble>()) {
            if (loaded && bubble->Data() == loaded->Data()) score = toWin ? 2 : 0;
        }
        if (score < 0) continue;
        // Ties go to the straightest shot.
        if (score > bestScore || (score == bestScore && std::abs(degrees - 90.0f) < std::abs(Angle(best) - 90.0f))) {
            bestScore = score;
            best = direction;
        }
    }
    if (bestScore < 0) return std::nullopt;
    return origin + best * 6.0f;
}

void PlayingFixture::DragAndRelease(glm::vec2 aim) {
    PressAt(Above(3.0f));
    Step();
    MoveTo(aim);
    Step();
    ReleaseAt(aim);
    Step();
    ASSERT_TRUE(WaitLanded());
    // Until the chain reaction has run its course, or the level has ended.
    StepUntil([&] { return Manager().State() != GameState::Playing; }, static_cast<int>(1.5f / DT));
}

int PlayingFixture::PlayToTheEnd() {
    int fired = 0;
    while (Manager().State() == GameState::Playing && Magazine().Count() > 0) {
        const auto aim = ChooseAim();
        if (!aim) {
            ADD_FAILURE() << "no aim reaches anything from the loaded projectile";
            break;
        }
        DragAndRelease(*aim);
        if (::testing::Test::HasFatalFailure()) break;
        ++fired;
    }
    return fired;
}

void PlayingFixture::MissEveryShot() {
    while (Manager().State() == GameState::Playing && Magazine().Count() > 0) {
        const auto aim = ChooseAim(false);
        ASSERT_TRUE(aim);
        DragAndRelease(*aim);
    }
}

}  // namespace testing_support
