// When the store's changes reach the disk: never on the caller's time, soon on their own, at every
// flush point at once, and whole even when the game is killed in the middle of a write.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The value under `key` in the file as it is on disk now (which must always be whole JSON).
std::optional<int32_t> OnDisk(const fs::path& path, const std::string& key) {
    const nlohmann::json values = nlohmann::json::parse(ReadBytes(path));
    if (!values.contains(key)) return std::nullopt;
    return values[key].get<int32_t>();
}

/// A disk that does not answer: a FIFO where the store's next write puts its temp file holds that
/// write in open() until it is released (after `releaseAfter`, or at once by Release()). The write
/// then fails, since a FIFO cannot be synced, and removes the FIFO; the next write is an ordinary one.
class StalledDisk {
public:
    StalledDisk(const fs::path& store, std::chrono::milliseconds releaseAfter)
        : _fifo(store.string() + ".tmp-" + std::to_string(::getpid())), _releaseAfter(releaseAfter) {
        if (::mkfifo(_fifo.c_str(), 0644) != 0) {
            ADD_FAILURE() << "cannot make the FIFO " << _fifo;
            return;
        }
        _reader = std::thread([this] { Drain(); });
    }
    ~StalledDisk() { Finish(); }
    StalledDisk(const StalledDisk&) = delete;
    StalledDisk& operator=(const StalledDisk&) = delete;

    void Release() {
        const std::lock_guard<std::mutex> lock(_mutex);
        _released = true;
        _changed.notify_all();
    }
    /// Releases the write, waits until it has failed, and returns what it carried.
    std::string Finish() {
        Release();
        if (_reader.joinable()) _reader.join();
        return _received;
    }

private:
    void Drain() {
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _changed.wait_for(lock, _releaseAfter, [this] { return _released; });
        }
        // Opening the reading end lets the stalled open() of the writing end through.
        const int fd = ::open(_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        bool connected = false;
        char buffer[4096];
        for (const auto deadline = Clock::now() + 10s; Clock::now() < deadline;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                _received.append(buffer, static_cast<size_t>(n));
                connected = true;
            } else if (n == 0 && connected) {
                break;  // the write closed its end
            } else {
                std::this_thread::sleep_for(1ms);
            }
        }
        ::close(fd);
    }

    const std::string _fifo;
    const std::chrono::milliseconds _releaseAfter;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _released = false;
    std::string _received;
    std::thread _reader;
};

class KeyValueStoreWritingTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::MakeUniqueFolder("store-writing");
        previousSink = Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level != LogLevel::Info) problems.emplace_back(text);
        });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path prefs() const { return folder / "prefs.json"; }
    std::string AllProblems() const {
        std::string all;
        for (const std::string& problem : problems) all += problem + "\n";
        return all;
    }

    fs::path folder;
    Log::Sink previousSink;
    std::vector<std::string> problems;
};

TEST_F(KeyValueStoreWritingTest, AChangeNeverWaitsForTheDisk) {
    KeyValueStore store(folder);
    store.SetInt("level", 1);
    ASSERT_TRUE(store.Flush());

    StalledDisk disk(prefs(), 5s);
    const auto start = Clock::now();
    for (int32_t level = 2; level <= 100; ++level) store.SetInt("level", level);
    const auto spent = Clock::now() - start;
    EXPECT_LT(spent, 1s) << "the changes waited for a disk that does not answer";
    EXPECT_EQ(store.GetInt("level"), 100) << "every change is held at once";
    EXPECT_EQ(OnDisk(prefs(), "level"), 1) << "the disk has not answered yet";

    // Once the disk answers, the newest value follows the failed write on its own: no flush here.
    const std::string stalled = disk.Finish();
    EXPECT_GE(nlohmann::json::parse(stalled)["level"].get<int32_t>(), 2) << "the stalled write was whole";
    std::optional<int32_t> level;
    for (const auto deadline = Clock::now() + 5s; Clock::now() < deadline && level != 100;) {
        std::this_thread::sleep_for(1ms);
        level = OnDisk(prefs(), "level");
    }
    EXPECT_EQ(level, 100);

    // The failure is reported on the store's own thread, naming the file, and saving works again.
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(store.lastSaveSucceeded());
    ASSERT_EQ(problems.size(), 1u) << AllProblems();
    EXPECT_NE(problems[0].find(prefs().string()), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("fsync"), std::string::npos) << problems[0];
}

TEST_F(KeyValueStoreWritingTest, AWriteThatFailsOnItsOwnIsReportedByTheNextFrame) {
    Engine engine;
    engine.SetStore(std::make_unique<KeyValueStore>(folder));
    ASSERT_TRUE(engine.store()->Flush());
    // A folder where the write's temp file must go makes it fail.
    fs::create_directory(prefs().string() + ".tmp-" + std::to_string(::getpid()));

    engine.store()->SetInt("level", 2);
    for (const auto deadline = Clock::now() + 5s; Clock::now() < deadline && engine.store()->lastSaveSucceeded();)
        std::this_thread::sleep_for(1ms);
    ASSERT_FALSE(engine.store()->lastSaveSucceeded());
    engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(problems.size(), 1u) << AllProblems();
    EXPECT_NE(problems[0].find(prefs().string()), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("Is a directory"), std::string::npos) << problems[0];
    fs::remove(prefs().string() + ".tmp-" + std::to_string(::getpid()));
}

struct FlushPoint {
    const char* name;
    void (*reach)(Engine& engine);
};

void PrintTo(const FlushPoint& point, std::ostream* out) { *out << point.name; }

class KeyValueStoreFlushPointTest : public KeyValueStoreWritingTest, public ::testing::WithParamInterface<FlushPoint> {
protected:
    void SetUp() override {
        KeyValueStoreWritingTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        KeyValueStoreWritingTest::TearDown();
    }
};

TEST_P(KeyValueStoreFlushPointTest, PutsTheLatestChangeOnDiskBeforeGoingOn) {
    Engine engine;
    engine.Service<InputSystem>();
    engine.RegisterScene("Empty", [](Engine&) {});
    engine.SetStore(std::make_unique<KeyValueStore>(folder));
    engine.store()->SetInt("level", 1);
    ASSERT_TRUE(engine.store()->Flush());

    // The disk holds the write for a moment; only a flush waits that long.
    StalledDisk disk(prefs(), 200ms);
    engine.store()->SetInt("level", 2);
    GetParam().reach(engine);
    EXPECT_EQ(OnDisk(prefs(), "level"), 2);
}

INSTANTIATE_TEST_SUITE_P(Points, KeyValueStoreFlushPointTest,
                         ::testing::Values(FlushPoint{"SceneLoad", [](Engine& engine) { engine.LoadSceneNow(0); }},
                                           FlushPoint{"WindowLosesFocus",
                                                      [](Engine& engine) {
                                                          SDL_Event event{};
                                                          event.type = SDL_WINDOWEVENT;
                                                          event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                                                          ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
                                                          engine.Frame(1.0f / 60.0f);
                                                      }},
                                           FlushPoint{"WindowHidden",
                                                      [](Engine& engine) {
                                                          SDL_Event event{};
                                                          event.type = SDL_WINDOWEVENT;
                                                          event.window.event = SDL_WINDOWEVENT_HIDDEN;
                                                          ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
                                                          engine.Frame(1.0f / 60.0f);
                                                      }},
                                           FlushPoint{"GoingToTheBackground",
                                                      [](Engine& engine) {
                                                          SDL_Event event{};
                                                          event.type = SDL_APP_WILLENTERBACKGROUND;
                                                          ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
                                                          engine.Frame(1.0f / 60.0f);
                                                      }},
                                           FlushPoint{"Quit", [](Engine& engine) { engine.SetStore(nullptr); }}),
                         [](const ::testing::TestParamInfo<FlushPoint>& info) { return info.param.name; });

TEST_F(KeyValueStoreWritingTest, AKilledGameLeavesAWholeFileNoOlderThanItsLastFlush) {
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The game: a change as often as it can, and a flush now and then, told to the parent.
        ::close(channel[0]);
        KeyValueStore store(folder);
        const auto deadline = Clock::now() + 20s;  // in case the parent is gone
        for (int32_t count = 1; Clock::now() < deadline; ++count) {
            store.SetInt("count", count);
            if (count % 50 != 0) continue;
            if (!store.Flush()) ::_exit(3);
            if (::write(channel[1], &count, sizeof count) != sizeof count) ::_exit(4);
        }
        ::_exit(5);
    }
    ::close(channel[1]);
    int32_t flushed = 0;
    for (int flushes = 0; flushes < 20 && ::read(channel[0], &flushed, sizeof flushed) == sizeof flushed;) ++flushes;
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writing game ended on its own: " << status;
    for (int32_t later = 0; ::read(channel[0], &later, sizeof later) == sizeof later;) flushed = later;
    ::close(channel[0]);
    ASSERT_GT(flushed, 0);

    const std::optional<int32_t> count = OnDisk(prefs(), "count");
    ASSERT_TRUE(count);
    EXPECT_GE(*count, flushed);
    KeyValueStore reopened(folder);
    EXPECT_EQ(reopened.GetInt("count"), *count);
    EXPECT_TRUE(problems.empty()) << AllProblems();
}

}  // namespace
}  // namespace engine
