#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// Puts the newest snapshot of one file on disk from a thread of its own, so whoever changes the
/// file never waits on the disk. Snapshots are written whole and in the order given (through
/// AtomicFile); one given while another is being written replaces any still waiting, so a burst of
/// changes costs one or two writes. A failed write is retried with the next snapshot, on Flush, and
/// on its own every RetryDelay. Every method is for the owner's thread; the writer never logs
/// itself (the log is not thread-safe): it leaves news of failures for the owner to report.
class StoreWriter {
public:
    static constexpr std::chrono::milliseconds RetryDelay{1000};

    explicit StoreWriter(std::filesystem::path target);
    /// Writes what is still waiting, then stops (a failed write is not tried again: Flush first).
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    /// Hands over the file's new contents and returns at once.
    void Submit(std::string bytes);
    /// Blocks until every snapshot given so far is written or has failed, then tries the newest once
    /// more if the last write failed. True when the newest is on disk.
    bool Flush();
    /// Blocks until the writer has nothing in hand, without a new try of a failed write.
    void WaitUntilIdle();
    /// Waits, as WaitUntilIdle, for every writer in this process with the same target: a file about
    /// to be read must not be behind what an earlier owner in this process was given.
    static void WaitForWritersOf(const std::filesystem::path& target);

    /// Whether the last write that finished failed, and why (nothing before the first write).
    std::optional<std::string> lastError() const;
    /// Whether TakeNews has something; cheap enough to ask every frame.
    bool hasNews() const { return _hasNews.load(std::memory_order_acquire); }
    /// What changed since the last call, oldest first: the reason of a failed write (the first of
    /// a run of failures, or one failing for a new reason), or nothing where writes work again.
    std::vector<std::optional<std::string>> TakeNews();

private:
    bool HasWork() const;  // with _mutex held
    void Run();
    void Write(std::unique_lock<std::mutex>& lock);

    const std::filesystem::path _target;
    mutable std::mutex _mutex;
    std::condition_variable _wake;  // the writer: work or a stop
    std::condition_variable _idle;  // the owner: a write finished
    std::shared_ptr<const std::string> _newest;
    uint64_t _submitted = 0;  // generation of _newest
    uint64_t _settled = 0;    // generation of the last finished write, failed or not
    uint64_t _durable = 0;    // generation of the last successful write
    bool _writing = false;
    bool _retry = false;  // write _newest again although it has been tried
    bool _stopping = false;
    std::optional<std::string> _lastError;
    std::vector<std::optional<std::string>> _news;
    std::atomic<bool> _hasNews{false};
    std::thread _thread;  // last: starts once everything above exists
};

}  // namespace engine
