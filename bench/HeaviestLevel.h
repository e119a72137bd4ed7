#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "scenes/GameContent.h"

class BubbleFormation;

/// The formation with a source that holds the most bubbles in `engine`'s scene, or null.
BubbleFormation* LargestFormation(engine::Engine& engine);

/// The shipped game playing its heaviest level (the most bubbles), once the camera's glide and the
/// formations' entry turn are over; its player store lives in a temp folder that goes with it.
class HeaviestLevel {
public:
    /// With `background` at 0 or more, the heaviest of the levels drawn on that background.
    explicit HeaviestLevel(const std::string& purpose, int background = -1);
    ~HeaviestLevel();
    HeaviestLevel(const HeaviestLevel&) = delete;
    HeaviestLevel& operator=(const HeaviestLevel&) = delete;

    /// Why the level could not be played, or empty.
    const std::string& error() const { return _error; }
    engine::Engine& engine() { return *_engine; }
    int levelNumber() const { return _levelNumber; }
    size_t bubbles() const { return _bubbles; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<engine::Engine> _engine;
    scenes::GameContent _content;
    std::string _error;
    int _levelNumber = 0;
    size_t _bubbles = 0;
};
