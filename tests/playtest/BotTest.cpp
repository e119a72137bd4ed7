#include "playtest/Bot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "bubbles/BubbleFormation.h"
#include "levels/LevelPhase.h"
#include "platform/render/Camera.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;
using playtest::Bot;

constexpr int MostFrames = 64 * 10;

/// What the world looked like the moment a shot left the shooter.
struct Launch {
    glm::vec2 direction{0.0f};
    glm::vec2 from{0.0f};
    float cameraY = 0.0f;
    float phaseY = 0.0f;
};

struct Situation {
    std::string name;
    int32_t levelsFinished;
    /// Shots the strong bot takes first; `missFirst` spends one shot onto a bubble before them.
    int strongShotsFirst;
    bool missFirst;
};

void PrintTo(const Situation& situation, std::ostream* out) { *out << situation.name; }

/// The fixture set "shooting": a source with a row of three bubbles per phase; its level 4 has
/// three phases, so the camera glides three seconds onto the first and each cleared phase slides.
class BotTest : public ShootingFixture, public ::testing::WithParamInterface<Situation> {
protected:
    BotTest() {
        _connections += BubbleShooter::OnProjectileShot.Subscribe([this] {
            Launch launch;
            launch.direction = Shooter().AimDirection();
            const engine::Transform* holder = Shooter().ProjectilesBeingShotParent();
            if (holder && holder->childCount() > 0) launch.from = glm::vec2(holder->GetChild(0)->position());
            launch.cameraY = engine::Camera::main()->transform().position().y;
            if (const LevelPhase* phase = Manager().CurrentPhase()) launch.phaseY = phase->transform().position().y;
            last = launch;
        });
        _connections += BubbleFormation::OnSourceDestroyed.Subscribe([this] { ++sources; });
    }

    Bot::Aim Ready(bool toWin) {
        EXPECT_TRUE(bot.WaitUntilReady(MostFrames)) << "the bot never got ready to aim";
        const std::optional<Bot::Aim> aim = toWin ? bot.Choose() : bot.ChooseMiss();
        EXPECT_TRUE(aim) << "no aim reaches anything";
        return aim.value_or(Bot::Aim{});
    }
    void Shoot(const Bot::Aim& aim) {
        ASSERT_TRUE(bot.Fire(aim)) << "the drag fired nothing";
        ASSERT_TRUE(bot.WaitForRest(MostFrames));
    }

    Bot bot{engine, playtest::Strategy{}, 1, DT};
    std::optional<Launch> last;
    int sources = 0;
    engine::Connections _connections;
};

// The bot's line is the one the shot flies: the camera at rest on the phase (after its opening
// glide, after a cleared phase's slide), the phase still, and the shot leaving from the point the
// line starts at, along the line's direction.
TEST_P(BotTest, TheShotFliesTheLineTheBotPredicted) {
    const Situation& situation = GetParam();
    StartLevel(situation.levelsFinished);
    if (situation.missFirst) Shoot(Ready(false));
    for (int i = 0; i < situation.strongShotsFirst; ++i) Shoot(Ready(true));
    const int sourcesBefore = sources;

    last.reset();
    const Bot::Aim aim = Ready(true);
    ASSERT_EQ(aim.ends, Bot::Ends::Source);
    Shoot(aim);
    ASSERT_TRUE(last) << "no shot left";
    EXPECT_NEAR(last->cameraY, last->phaseY, 0.001f) << "the camera or the phase was still moving";
    const float off = glm::degrees(std::acos(std::clamp(glm::dot(last->direction, aim.direction), -1.0f, 1.0f)));
    EXPECT_LT(off, 0.001f) << "the shot left " << off << " degrees off the predicted line";
    EXPECT_LT(glm::distance(last->from, aim.origin), 0.0001f) << "the shot left from elsewhere than the line starts";
    EXPECT_EQ(sources, sourcesBefore + 1) << "the predicted source was not reached";
}

INSTANTIATE_TEST_SUITE_P(Situations, BotTest,
                         ::testing::Values(Situation{"the first shot of three phases", 3, 0, false},
                                           Situation{"the shot after a shot", 5, 0, true},
                                           Situation{"the first shot after a phase cleared", 3, 1, false}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
