#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace testing_support {

/// A fresh engine per test, seeded, stepped with an exact frame time (1/64 s sums exactly).
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 64.0f;

    EngineFixture() { engine.random().Seed(1234); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(DT);
    }
    /// The number of the frame that ran last.
    int Frame() { return static_cast<int>(engine.time().frameCount); }
    /// Runs frames until `done` or `maxFrames`; true when `done` became true.
    template <class Done>
    bool StepUntil(Done done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    engine::SceneObject& Make(const std::string& name, engine::Transform* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }

    /// Callbacks noted by probes; declared before the engine so it outlives the final teardown.
    std::vector<std::string> journal;
    engine::Engine engine;
};

/// Writes every callback it gets into a shared journal as "<object>.<callback>".
class Probe : public engine::Behaviour<Probe> {
public:
    explicit Probe(std::vector<std::string>* journal = nullptr) : journal(journal) {}
    std::vector<std::string>* journal;
    int updates = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(gameObject().name + "." + what);
    }
};

}  // namespace testing_support
