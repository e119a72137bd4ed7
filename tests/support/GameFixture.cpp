/*
 * Sets up a game for a test from an asset folder and a store of its own. The constructor puts the
 * store in place, builds the content and then registers the scenes with it; StartLevel relies on
 * all of that when it stores progress and loads a scene.
 */
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include "data/AssetLoader.h"
#include "data/GameData.h"
#include "platform/render/Graphics.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "support/TempFolder.h"

namespace testing_support {

std::string ShippedAssets() { return std::string(BUBBLES_SOURCE_DIR) + "/assets"; }

std::string FixtureAssets(const std::string& name) {
    return std::string(BUBBLES_SOURCE_DIR) + "/tests/fixtures/assets/" + name;
}

scenes::GameContent LoadContent(engine::Engine& engine, const std::string& folder) {
    GameAssets assets;
    const auto problems = AssetLoader::Load(folder, assets);
    // Warnings pass. An error is recorded without stopping, so the content is still built from
    // whatever was loaded.
    for (const auto& problem : problems)
        if (!problem.warning) ADD_FAILURE() << problem.ToString();
    return scenes::GameContent::Build(engine, assets);
}

GameFixture::GameFixture(const std::string& assets) : dataFolder(MakeUniqueFolder("game")) {
    engine.SetStore(std::make_unique<engine::KeyValueStore>(dataFolder));
    // Draw nothing unless a test asks: the game's rules do not depend on it.
    engine.Service<engine::Graphics>().SetDrawingEnabled(false);
    content = LoadContent(engine, assets);
    scenes::RegisterScenes(engine, content);
}

GameFixture::~GameFixture() {
    engine.SetStore(nullptr);  // its writer finishes before the folder goes
    std::filesystem::remove_all(dataFolder);
}

void GameFixture::StartLevel(int32_t levelsFinished) {
    // Stored before the load, because the level follows from it: 0 finished starts level 1.
    GameData::SetLevelsFinished(levelsFinished);
    engine.LoadSceneNow(1);
    Step();
}

}  // namespace testing_support
