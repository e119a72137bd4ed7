#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "data/BubbleData.h"
#include "data/FormationAsset.h"
#include "platform/events/Connections.h"
#include "support/EventJournal.h"
#include "support/GameFixture.h"

namespace testing_support {

/// The real "Level" scene of a small fixture set (its own formations far out of the way), plus
/// formations built in code from formation records at chosen places, and bubbles fired at them the
/// way the magazine fires: collider on, armed, a dynamic body with an impulse. Every board event
/// is written to `events` with the frame it came in.
class BoardFixture : public GameFixture {
public:
    /// A bubble of a formation record: at lattice axial (q, r) around the formation's origin.
    static FormationAsset::Bubble At(int q, int r, int colour);
    static FormationAsset::Bubble AtXY(glm::vec2 position, int colour);
    /// A record with one source bubble of `radius` at `source` and the given bubbles.
    static FormationAsset Record(std::vector<FormationAsset::Bubble> bubbles, glm::vec2 source = {0.0f, 0.0f},
                                 float radius = 1.0f, FormationAsset::BodyType body = FormationAsset::BodyType::Fixed);

protected:
    /// Where formations built by tests stand: far from the level's own.
    static constexpr glm::vec2 BOARD{200.0f, 0.0f};

    /// The "Level" scene of `assets` with `levelsFinished` stored.
    explicit BoardFixture(const std::string& assets = FixtureAssets("board"), int32_t levelsFinished = 1);

    /// Builds the record at `where`, binds it to the level's manager and colours its bubbles with
    /// colour `colorIndex` of the set, then lets its entry turn finish (unless told not to wait).
    BubbleFormation& Place(const FormationAsset& record, glm::vec2 where = BOARD, bool waitForEntry = true);

    /// A bubble of colour `colour` at `from`, fired with `velocity`.
    Bubble& Fire(int colour, glm::vec2 from, glm::vec2 velocity);

    const std::shared_ptr<const BubbleData>& Colour(int index) const;
    /// The formation's bubble whose centre is nearest to the world point.
    Bubble* BubbleNear(BubbleFormation& formation, glm::vec2 world) const;
    EventJournal events{engine};

private:
    engine::Connections _connections;
};

}  // namespace testing_support
