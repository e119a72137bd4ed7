// The program: reads the options, starts the engine and runs the frame loop.
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"
#include "platform/input/InputSystem.h"
#include "platform/pipkit/PrivacyManager.h"
#include "platform/render/Graphics.h"
#include "platform/render/Window.h"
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
};

constexpr int DEFAULT_FRAME_RATE = 60;

int Run(const Options& options) {
    // Declared before the engine so the window outlives the graphics service drawing into it.
    std::unique_ptr<engine::Window> window;
    engine::Engine engine;
    if (options.seed) engine.random().Seed(*options.seed);

    std::optional<std::filesystem::path> dataDir;
    if (options.dataDir) dataDir = *options.dataDir;
    engine.SetStore(std::make_unique<engine::KeyValueStore>(engine::DataFolder::Resolve(dataDir)));
    engine::PrivacyManager::Initialize(engine);
    if (options.consent) engine::PrivacyManager::AnswerUpFront(*options.consent == "accept");

    // Headless runs draw into an offscreen software frame of the default window size.
    auto& graphics = engine.Service<engine::Graphics>();
    engine.Service<engine::InputSystem>();
    if (!options.headless) {
        window = std::make_unique<engine::Window>(engine::Window::Options{});
        graphics.UseWindow(*window);
    }

    scenes::RegisterScenes(engine);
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

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "bubbles: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }

    try {
        return Run(options);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
}
