// The program: reads the options, starts the engine and runs the frame loop.
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "data/AssetLoader.h"
#include "data/GameAssets.h"
#include "data/GameData.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"
#include "platform/input/InputSystem.h"
#include "platform/pipkit/PrivacyManager.h"
#include "platform/render/Graphics.h"
#include "platform/render/Window.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/Scenes.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<uint64_t> frames;
    std::optional<uint32_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    std::optional<std::string> consent;
    std::optional<std::string> assets;
    std::optional<int32_t> level;
    std::optional<std::string> validateAssets;  // the folder to check, empty for the one the game plays
};

constexpr int DEFAULT_FRAME_RATE = 60;

std::string AssetsToPlay(const Options& options) { return options.assets.value_or(engine::AssetFolder::Default()); }

std::string Counted(size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

/// Every problem on its own line, then a summary; opens no window and touches no data folder.
int ValidateAssets(const std::string& folder) {
    GameAssets assets;
    const std::vector<AssetProblem> problems = AssetLoader::Load(folder, assets);
    for (const AssetProblem& problem : problems) std::printf("%s\n", problem.ToString().c_str());
    const size_t errors = AssetLoader::ErrorCount(problems);
    const size_t warnings = problems.size() - errors;
    std::string summary;
    if (errors > 0) {
        summary = Counted(errors, "problem") + " in " + folder;
        if (warnings > 0) summary += " (and " + Counted(warnings, "warning") + ")";
    } else {
        std::set<std::string> formations;
        for (const auto& [name, phase] : assets.phases) {
            for (const auto& placement : phase.formations) formations.insert(placement.formation.name);
        }
        const size_t levels = assets.levels.initialLevels.size() + assets.levels.mainRotation.size();
        summary = folder + ": all assets are valid (" + Counted(levels, "level") + ", " +
                  Counted(assets.phases.size(), "phase") + ", " + Counted(formations.size(), "formation") + ")";
        if (warnings > 0) summary += ", with " + Counted(warnings, "warning");
    }
    std::printf("%s\n", summary.c_str());
    return errors > 0 ? 1 : 0;
}

/// False, after listing the problems on standard error, when the game cannot play these assets.
bool LoadAssetsToPlay(const std::string& folder, GameAssets& assets) {
    const std::vector<AssetProblem> problems = AssetLoader::Load(folder, assets);
    for (const AssetProblem& problem : problems) std::fprintf(stderr, "%s\n", problem.ToString().c_str());
    if (AssetLoader::ErrorCount(problems) == 0) return true;
    std::fprintf(stderr, "The game cannot start: fix the asset files above (bubbles --validate-assets lists them).\n");
    return false;
}

int Run(const Options& options) {
    // Before the window and the player's store: broken assets must not cost a launch or touch a save.
    GameAssets assets;
    if (!LoadAssetsToPlay(AssetsToPlay(options), assets)) return 1;

    // Declared before the engine so the window outlives the graphics service drawing into it.
    std::unique_ptr<engine::Window> window;
    engine::Engine engine;
    if (options.seed) engine.random().Seed(*options.seed);

    std::optional<std::filesystem::path> dataDir;
    if (options.dataDir) dataDir = *options.dataDir;
    engine.SetStore(std::make_unique<engine::KeyValueStore>(engine::DataFolder::Resolve(dataDir)));
    engine::PrivacyManager::Initialize(engine);
    if (options.consent) engine::PrivacyManager::AnswerUpFront(*options.consent == "accept");
    // Level N is the one played after N - 1 wins; the count stays stored, as a real win would leave it.
    if (options.level) GameData::SetLevelsFinished(*options.level - 1);

    // Headless runs draw into an offscreen software frame of the default window size.
    auto& graphics = engine.Service<engine::Graphics>();
    engine.Service<engine::InputSystem>();
    if (!options.headless) {
        window = std::make_unique<engine::Window>(engine::Window::Options{});
        graphics.UseWindow(*window);
    }

    scenes::RegisterScenes(engine, scenes::GameContent::Build(engine, assets));
    engine.LoadSceneNow(0);

    // A headless run with a known end draws only the frame it saves: software drawing costs far
    // more than the game itself.
    const bool drawOnlyLast = options.headless && options.frames;
    engine::FramePacer pacer;
    bool shot = false;
    for (uint64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (drawOnlyLast) graphics.SetDrawingEnabled(options.screenshot && frame + 1 == *options.frames);
        float delta = 1.0f / DEFAULT_FRAME_RATE;
        if (window) {
            const int fps = engine::Application::targetFrameRate();
            delta = pacer.WaitForNextFrame(fps > 0 ? fps : DEFAULT_FRAME_RATE);
        }
        engine.Frame(delta);
        const bool last = engine::Application::quitRequested() || (options.frames && frame + 1 == *options.frames);
        // Read back before presenting: a window's back buffer is undefined after the swap.
        if (last && options.screenshot) {
            graphics.SaveScreenshot(*options.screenshot);
            shot = true;
        }
        graphics.Present();
        if (engine::Application::quitRequested()) break;
    }
    if (options.screenshot && !shot) graphics.SaveScreenshot(*options.screenshot);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bubbles: a bubble shooter for touch screens and the mouse."};
    app.name("bubbles");
    Options options;
    app.add_flag("--headless", options.headless, "Run with no window (frames of 1/60 s each, as fast as possible)");
    app.add_option("--frames", options.frames, "Quit after N frames");
    app.add_option("--seed", options.seed, "Seed the shared random generator, for a run that replays exactly");
    app.add_option("--data-dir", options.dataDir,
                   "Keep progress and settings in DIR instead of the user's data folder");
    app.add_option("--screenshot", options.screenshot, "Write the last frame drawn as a PNG to PATH")
        ->type_name("PATH");
    app.add_option("--consent", options.consent, "Answer the privacy prompt up front (kiosks, CI)")
        ->check(CLI::IsMember({"accept", "decline"}));
    app.add_option("--level", options.level, "Play level N (stores N - 1 levels finished first)")
        ->check(CLI::Range(1, 1000000))
        ->type_name("N");
    app.add_option("--assets", options.assets, "Play with the asset files in DIR instead of the game's own")
        ->type_name("DIR");
    app.add_option("--validate-assets", options.validateAssets,
                   "Check every asset file in DIR (default: the assets the game would play), list the problems "
                   "and exit: 1 when there is any")
        ->expected(0, 1)
        ->type_name("[DIR]");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "bubbles: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }

    try {
        if (options.validateAssets) {
            return ValidateAssets(options.validateAssets->empty() ? AssetsToPlay(options) : *options.validateAssets);
        }
        return Run(options);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
}
