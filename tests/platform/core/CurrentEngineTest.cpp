#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/core/Engine.h"

namespace {

using engine::Engine;

// Captures the log's errors while it lives.
class ErrorLog {
public:
    ErrorLog() {
        _previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~ErrorLog() { engine::Log::SetSink(_previous); }
    std::vector<std::string> errors;

private:
    engine::Log::Sink _previous;
};

TEST(CurrentEngineTest, AnInnerEngineIsCurrentWhileItLivesThenTheOuterOneAgain) {
    ErrorLog log;
    Engine outer;
    {
        Engine inner;
        EXPECT_EQ(&Engine::Current(), &inner);
    }
    EXPECT_EQ(&Engine::Current(), &outer);
    EXPECT_TRUE(log.errors.empty());
}

// Ending the older of two engines first must not make the younger one lose its place, nor leave
// it returning to the ended one when it ends itself.
TEST(CurrentEngineTest, AnEngineEndedOutOfOrderLeavesTheCurrentOneAndSaysSo) {
    ErrorLog log;
    const bool before = Engine::HasCurrent();
    auto older = std::make_unique<Engine>();
    auto younger = std::make_unique<Engine>();
    older.reset();
    ASSERT_TRUE(Engine::HasCurrent());
    EXPECT_EQ(&Engine::Current(), younger.get());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("reverse order"), std::string::npos) << log.errors[0];
    younger.reset();
    EXPECT_EQ(Engine::HasCurrent(), before) << "back to whatever ran before both";
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
