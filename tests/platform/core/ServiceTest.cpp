/*
 * Checks how an engine makes, shares and tears down its services. Two services write a line to a
 * log from their destructors, so the log's order shows which went first and whether the engine's
 * objects were already gone. Service makes the instance on the first call and returns it
 * afterwards, while FindService only looks.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace {

// Records its own teardown, and whether the objects were already gone by then.
struct Recorder {
    explicit Recorder(engine::Engine&) {}
    ~Recorder() {
        // Asks the current engine, which must therefore still answer while its services are being
        // destroyed.
        const bool objectsGone = engine::Engine::Current().ObjectCount() == 0;
        if (log) log->push_back(name + (objectsGone ? " after objects" : " before objects"));
    }
    // Null until a test sets it, so a service without a log is torn down silently.
    std::vector<std::string>* log = nullptr;
    std::string name;
};
// A type of its own, as services are kept by type; it differs from the next one in nothing else.
struct First : Recorder {
    using Recorder::Recorder;
};
struct Second : Recorder {
    using Recorder::Recorder;
};

TEST(ServiceTest, MadeOnceAndTornDownAfterObjectsNewestFirst) {
    // Declared outside the block, because the destructors write to it while the engine goes.
    std::vector<std::string> log;
    {
        engine::Engine engine;
        // Without an object the count would be zero from the start, and the order of teardown
        // would prove nothing.
        engine.CreateObject("Thing");
        EXPECT_EQ(engine.FindService<First>(), nullptr);
        First& first = engine.Service<First>();
        EXPECT_EQ(&engine.Service<First>(), &first);
        EXPECT_EQ(engine.FindService<First>(), &first);
        first.log = &log;
        first.name = "first";
        Second& second = engine.Service<Second>();
        second.log = &log;
        second.name = "second";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"second after objects", "first after objects"}));
}

TEST(ServiceTest, EachEngineHasItsOwn) {
    engine::Engine a;
    First& inA = a.Service<First>();
    // Made while the first engine is alive and already has the service, so sharing between engines
    // would show up.
    engine::Engine b;
    EXPECT_EQ(b.FindService<First>(), nullptr);
    EXPECT_NE(&b.Service<First>(), &inA);
}

}  // namespace
