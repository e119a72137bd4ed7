#pragma once
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "scenes/GameContent.h"
#include "support/EngineFixture.h"

namespace testing_support {

/// The source tree's `assets/` (what the game ships) or a fixture set under tests/fixtures/assets/.
std::string ShippedAssets();
std::string FixtureAssets(const std::string& name);

/// Loads an asset folder that must be valid (a problem fails the test) and builds its templates.
scenes::GameContent LoadContent(engine::Engine& engine, const std::string& folder);

/// A game as main() starts one, with the player's store in a fresh folder: content built from an
/// asset folder and the scenes registered. Load the "Level" scene with StartLevel.
class GameFixture : public EngineFixture {
protected:
    explicit GameFixture(const std::string& assets = ShippedAssets());
    ~GameFixture() override;

    /// Stores `levelsFinished` and loads "Level", then runs its first frame.
    void StartLevel(int32_t levelsFinished);

    std::filesystem::path dataFolder;
    scenes::GameContent content;
};

}  // namespace testing_support
