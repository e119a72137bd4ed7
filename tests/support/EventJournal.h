#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace testing_support {

/// Named game events in the order they came, each with the frame it came in: subscribe a
/// `Noter` to each event of interest.
class EventJournal {
public:
    struct Noted {
        std::string event;
        int frame;
    };

    explicit EventJournal(engine::Engine& engine) : _engine(engine) {}

    /// A handler for an event with or without a payload that notes `name`.
    auto Noter(std::string name) {
        return [this, name = std::move(name)](auto&&...) {
            _entries.push_back({name, static_cast<int>(_engine.time().frameCount)});
        };
    }

    int Count(const std::string& event) const {
        return static_cast<int>(
            std::count_if(_entries.begin(), _entries.end(), [&](const Noted& noted) { return noted.event == event; }));
    }
    /// The frames `event` came in, in order.
    std::vector<int> FramesOf(const std::string& event) const {
        std::vector<int> frames;
        for (const auto& noted : _entries)
            if (noted.event == event) frames.push_back(noted.frame);
        return frames;
    }
    /// The first frame `event` came in, or -1.
    int FirstFrameOf(const std::string& event) const {
        const auto frames = FramesOf(event);
        return frames.empty() ? -1 : frames.front();
    }
    /// The events in order, those of one frame only when `frame` is given.
    std::vector<std::string> Names(int frame = -1) const {
        std::vector<std::string> names;
        for (const auto& noted : _entries)
            if (frame < 0 || noted.frame == frame) names.push_back(noted.event);
        return names;
    }

    const std::vector<Noted>& entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    const Noted& front() const { return _entries.front(); }
    void clear() { _entries.clear(); }

private:
    engine::Engine& _engine;
    std::vector<Noted> _entries;
};

}  // namespace testing_support
