// The program: reads the options, starts the engine and runs the frame loop.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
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
#include "platform/core/RestWatch.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputSystem.h"
#include "platform/pipkit/PrivacyManager.h"
#include "platform/render/Graphics.h"
#include "platform/render/Window.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/Scenes.h"
#if BUBBLES_DESIGNER
#include "designer/DesignerScenes.h"
#include "designer/EditorLayout.h"
#include "designer/EditorSession.h"
#endif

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
    std::optional<std::string> record;
    std::optional<std::string> replay;
    bool edit = false;
};

constexpr int DEFAULT_FRAME_RATE = 60;
/// Frames per second in a window while the game rests (see engine::RestWatch). The ambient loops
/// are slow (the hint's hand moves a few pixels a frame at this rate, a star's pulse, the
/// liquids and the shafts less), so they still read as motion; a frame shown costs about the
/// same whatever it shows, so a quarter of the frames is about a quarter of the cost.
constexpr int REST_FRAME_RATE = 15;
constexpr int32_t MAX_LEVEL = 1000000;

/// A whole-number option's value: plain decimal digits only, within [low, high]. A sign, a
/// prefix ("0x10", which CLI11 would read as 16; "010", which it reads as 8) or a number past the
/// type (which it would wrap) is refused, so a bad value cannot quietly become another.
template <class T>
std::function<void(const std::string&)> WholeNumber(std::string option, const std::string& what, T low, T high,
                                                    std::optional<T>& into) {
    return [option = std::move(option), what, low, high, &into](const std::string& text) {
        T value{};
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!digits || result.ec != std::errc() || value < low || value > high)
            throw CLI::ValidationError(option, "expected " + what + ", a whole number from " + std::to_string(low) +
                                                   " to " + std::to_string(high) + " in decimal digits, found '" +
                                                   text + "'");
        into = value;
    };
}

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

int Run(const Options& options, std::optional<engine::InputRecording> replay) {
    // Before the window and the player's store: broken assets must not cost a launch or touch a save.
    GameAssets assets;
    if (!LoadAssetsToPlay(AssetsToPlay(options), assets)) return 1;

    // A replay starts the way its recording did; a recording keeps whatever seed it plays with.
    std::optional<uint32_t> seed = replay ? replay->header.seed : options.seed;
    if (options.record && !seed) seed = std::random_device{}();
    const std::optional<int32_t> level = replay ? replay->header.level : options.level;

    // Declared before the engine so the window outlives the graphics service drawing into it.
    std::unique_ptr<engine::Window> window;
    engine::Engine engine;
    if (seed) engine.random().Seed(*seed);

    std::optional<std::filesystem::path> dataDir;
    if (options.dataDir) dataDir = *options.dataDir;
    engine.SetStore(std::make_unique<engine::KeyValueStore>(engine::DataFolder::Resolve(dataDir)));
    auto& privacy = engine.Service<engine::PrivacyManager>();
    privacy.Initialize();
    if (options.consent) privacy.AnswerUpFront(*options.consent == "accept");
    // Level N is the one played after N - 1 wins; the count stays stored, as a real win would leave it.
    if (level) GameData::SetLevelsFinished(*level - 1);

    // Headless runs draw into an offscreen software frame of 540 x 960 pixels (a replay's:
    // of the recorded size, since where a point lands depends on it).
    auto& graphics = engine.Service<engine::Graphics>();
    auto& input = engine.Service<engine::InputSystem>();
    if (replay) graphics.SetOffscreenSize(replay->header.screen);
    if (!options.headless) {
        // Fitted to the display (or as the player left it), unless a replay needs its recorded size.
        engine::Window::Options windowOptions;
        windowOptions.store = engine.store();
        if (replay) {
            windowOptions.width = replay->header.screen.x;
            windowOptions.height = replay->header.screen.y;
        }
        window = std::make_unique<engine::Window>(windowOptions);
        graphics.UseWindow(*window);
        input.SetWindow(window.get());
    }
    if (replay && graphics.screenSize() != replay->header.screen) {
        const glm::ivec2 size = graphics.screenSize();
        engine::Log::Warning("the window has " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                             " pixels but the recording was made at " + std::to_string(replay->header.screen.x) +
                             " x " + std::to_string(replay->header.screen.y) + ": the replay may play differently");
    }

    // Made after the window, whose pixel size the header records; gone before the engine.
    std::optional<engine::InputRecorder> recorder;
    if (options.record) {
        try {
            recorder.emplace(engine, *options.record,
                             engine::InputRecording::Header{*seed, graphics.screenSize(), level});
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "bubbles: --record %s\n", e.what());
            return 2;
        }
    }
    std::optional<engine::InputReplayer> replayer;
    if (replay) replayer.emplace(input, std::move(*replay));

    scenes::RegisterScenes(engine, scenes::GameContent::Build(engine, assets));
    engine.LoadSceneNow(0);

    // A headless replay ends with its recording unless --frames says otherwise.
    std::optional<uint64_t> frames = options.frames;
    if (!frames && replayer && options.headless) frames = replayer->recordedFrames();
    // A headless run with a known end draws only the frame it saves: software drawing costs far
    // more than the game itself.
    const bool drawOnlyLast = options.headless && frames;
    engine::FramePacer pacer;
    // Only a window's pacing listens: headless runs step 1/60 s a frame whatever happens.
    const engine::RestWatch* rest = window ? &engine.Service<engine::RestWatch>() : nullptr;
    bool lowRate = false;
    bool shot = false;
    bool replaying = replayer.has_value();
    for (uint64_t frame = 0; !frames || frame < *frames; ++frame) {
        if (drawOnlyLast) graphics.SetDrawingEnabled(options.screenshot && frame + 1 == *frames);
        float delta = 1.0f / DEFAULT_FRAME_RATE;
        if (window) {
            const int target = engine::Application::targetFrameRate();
            const int fps = target > 0 ? target : DEFAULT_FRAME_RATE;
            // At the low rate any event ends the sleep (no sooner than the full rate would), and
            // the frame it brings applies the input: the touch is answered at once.
            const int paced = lowRate ? std::min(fps, REST_FRAME_RATE) : fps;
            // A frame after the machine slept counts as the longest step a recording holds: game
            // time caps a frame far below that anyway, and the recording stays replayable.
            delta = std::min(pacer.WaitForNextFrame(paced, lowRate ? fps : 0), engine::InputRecording::MAX_DELTA);
        }
        if (replaying) {
            // Paced like any frame, but stepped with the recorded time so it plays the same way.
            if (const std::optional<float> recorded = replayer->BeforeFrame(frame + 1)) {
                delta = *recorded;
            } else {
                replaying = false;
                engine::Log::Info("the recording ends after frame " + std::to_string(frame) +
                                  "; the pointer and keys are the player's again");
            }
        }
        engine.Frame(delta);
        if (rest) {
            // At rest; or a press aiming at a board where nothing else moves: then only the
            // pointer changes the picture, and each of its moves brings a frame of its own.
            const engine::RestWatch::Motion motion = rest->WhatMoves();
            lowRate = motion == engine::RestWatch::Motion::None ||
                      (motion == engine::RestWatch::Motion::Input && input.pointerHeld() &&
                       rest->PlayMotion() == engine::RestWatch::Motion::None);
        }
        const bool last = engine::Application::quitRequested() || (frames && frame + 1 == *frames);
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

#if BUBBLES_DESIGNER
/// The level editor on the asset folder, in a landscape window. Its plays keep their progress in
/// an "editor" folder inside the data folder, so editing never moves the player's own progress.
int RunEditor(const Options& options) {
    const std::string folder = AssetsToPlay(options);
    if (!engine::AssetFolder::IsFolder(folder)) {
        std::fprintf(stderr, "bubbles: --edit: %s is not a folder of assets\n", folder.c_str());
        return 2;
    }
    std::unique_ptr<engine::Window> window;
    engine::Engine engine;
    if (options.seed) engine.random().Seed(*options.seed);
    std::optional<std::filesystem::path> dataDir;
    if (options.dataDir) dataDir = *options.dataDir;
    const std::filesystem::path editorData =
        engine::DataFolder::Resolve(engine::DataFolder::Resolve(dataDir) / "editor");
    engine.SetStore(std::make_unique<engine::KeyValueStore>(editorData));
    engine.Service<engine::PrivacyManager>().Initialize();

    engine::Window::Options windowOptions;
    windowOptions.title = "Bubbles level editor: " + folder;
    windowOptions.width = EditorLayout::WINDOW_WIDTH;
    windowOptions.height = EditorLayout::WINDOW_HEIGHT;
    // Its canvas scales with the window's height, so a smaller display shows all of it, smaller.
    windowOptions.fitDisplay = true;
    window = std::make_unique<engine::Window>(windowOptions);
    auto& graphics = engine.Service<engine::Graphics>();
    graphics.UseWindow(*window);
    engine.Service<engine::InputSystem>().SetWindow(window.get());

    auto session = std::make_shared<EditorSession>(folder);
    DesignerScenes::Register(engine, session);
    engine.LoadSceneNow(0);
    engine::FramePacer pacer;
    for (uint64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        const float delta = std::min(pacer.WaitForNextFrame(DEFAULT_FRAME_RATE, 0), engine::InputRecording::MAX_DELTA);
        engine.Frame(delta);
        const bool last = engine::Application::quitRequested() || (options.frames && frame + 1 == *options.frames);
        if (last && options.screenshot) graphics.SaveScreenshot(*options.screenshot);
        graphics.Present();
        if (engine::Application::quitRequested()) break;
    }
    session->AutosaveChanged();
    if (session->AnyUnsaved())
        engine::Log::Info("unsaved changes are kept in autosaves beside their files; the editor offers them next time");
    return 0;
}
#endif

}  // namespace

// Every failure the player can cause is caught below and said; what else could escape is CLI11's
// own set-up of the option table, a programming error the tests meet at once.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    CLI::App app{"Bubbles: a bubble shooter for touch screens and the mouse."};
    app.name("bubbles");
    Options options;
    app.add_flag("--headless", options.headless, "Run with no window (frames of 1/60 s each, as fast as possible)");
    app.add_option_function<std::string>("--frames",
                                         WholeNumber<uint64_t>("--frames", "a count of frames", 0,
                                                               std::numeric_limits<uint64_t>::max(), options.frames),
                                         "Quit after N frames")
        ->type_name("N");
    app.add_option_function<std::string>(
           "--seed", WholeNumber<uint32_t>("--seed", "a seed", 0, std::numeric_limits<uint32_t>::max(), options.seed),
           "Seed the shared random generator, for a run that replays exactly")
        ->type_name("S");
    app.add_option("--data-dir", options.dataDir,
                   "Keep progress and settings in DIR instead of the user's data folder");
    app.add_option("--screenshot", options.screenshot, "Write the last frame drawn as a PNG to PATH")
        ->type_name("PATH");
    app.add_option("--consent", options.consent, "Answer the privacy prompt up front (kiosks, CI)")
        ->check(CLI::IsMember({"accept", "decline"}));
    app.add_option_function<std::string>("--level",
                                         WholeNumber<int32_t>("--level", "a level", 1, MAX_LEVEL, options.level),
                                         "Play level N (stores N - 1 levels finished first)")
        ->type_name("N");
    app.add_option("--assets", options.assets, "Play with the asset files in DIR instead of the game's own")
        ->type_name("DIR");
    CLI::Option* replay =
        app.add_option("--replay", options.replay,
                       "Play the session recorded in FILE (its seed, screen size, level and input); with "
                       "--headless, until it ends")
            ->type_name("FILE");
    app.add_option("--record", options.record,
                   "Write each frame's time step and input to FILE, with what a replay needs to play the same")
        ->type_name("FILE");
    app.get_option("--seed")->excludes(replay);
    app.get_option("--level")->excludes(replay);
    app.add_option("--validate-assets", options.validateAssets,
                   "Check every asset file in DIR (default: the assets the game would play), list the problems "
                   "and exit: 1 when there is any")
        ->expected(0, 1)
        ->type_name("[DIR]");

#if BUBBLES_DESIGNER
    CLI::Option* edit = app.add_flag("--edit", options.edit,
                                     "Open the level editor on the asset files (--assets DIR, or the game's own)");
    // The editor is a window of its own; it plays its drafts itself.
    for (const char* other : {"--headless", "--replay", "--record", "--level", "--validate-assets"})
        edit->excludes(app.get_option(other));
#endif

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "bubbles: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }

    try {
#if BUBBLES_DESIGNER
        if (options.edit) return RunEditor(options);
#endif
        if (options.validateAssets) {
            return ValidateAssets(options.validateAssets->empty() ? AssetsToPlay(options) : *options.validateAssets);
        }
        std::optional<engine::InputRecording> replay;
        if (options.replay) {
            try {
                replay = engine::InputRecording::Load(*options.replay);
            } catch (const engine::InputRecording::ParseError& e) {
                std::fprintf(stderr, "bubbles: --replay %s\n", e.what());
                return 2;
            }
        }
        return Run(options, std::move(replay));
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
}
