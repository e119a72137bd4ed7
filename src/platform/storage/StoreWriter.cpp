#include "platform/storage/StoreWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/storage/AtomicFile.h"

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<StoreWriter*> writers;
};

Registry& Writers() {
    static Registry registry;
    return registry;
}

}  // namespace

StoreWriter::StoreWriter(std::filesystem::path target) : _target(std::move(target)) {
#ifndef __EMSCRIPTEN__
    _thread = std::thread([this] { Run(); });
#endif
    const std::lock_guard<std::mutex> lock(Writers().mutex);
    Writers().writers.push_back(this);
}

StoreWriter::~StoreWriter() {
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
    const std::lock_guard<std::mutex> lock(Writers().mutex);
    std::erase(Writers().writers, this);
}

void StoreWriter::Submit(std::string bytes) {
    std::unique_lock<std::mutex> lock(_mutex);
    _newest = std::make_shared<const std::string>(std::move(bytes));
    ++_submitted;
#ifdef __EMSCRIPTEN__
    // A browser build has no threads: the write goes to the in-memory folder at once (the copy to
    // IndexedDB after it runs in the background anyway). A failed one is tried again with the next
    // snapshot or on Flush, not on a timer.
    Write(lock);
#endif
    lock.unlock();
    _wake.notify_one();
}

bool StoreWriter::Flush() {
    std::unique_lock<std::mutex> lock(_mutex);
    const auto idle = [this] { return !HasWork() && !_writing; };
    _idle.wait(lock, idle);
    // One more try of the newest when the last write failed, before or while this waited.
    if (_lastError) {
        _retry = true;
#ifdef __EMSCRIPTEN__
        Write(lock);
#endif
        _wake.notify_one();
        _idle.wait(lock, idle);
    }
    return _durable == _submitted;
}

void StoreWriter::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _settled == _submitted && !_writing; });
}

void StoreWriter::WaitForWritersOf(const std::filesystem::path& target) {
    const std::lock_guard<std::mutex> lock(Writers().mutex);
    for (StoreWriter* writer : Writers().writers)
        if (writer->_target == target) writer->WaitUntilIdle();
}

std::optional<std::string> StoreWriter::lastError() const {
    const std::lock_guard<std::mutex> lock(_mutex);
    return _lastError;
}

std::vector<std::optional<std::string>> StoreWriter::TakeNews() {
    const std::lock_guard<std::mutex> lock(_mutex);
    _hasNews.store(false, std::memory_order_release);
    return std::exchange(_news, {});
}

bool StoreWriter::HasWork() const { return _submitted > _settled || (_retry && _durable < _submitted); }

void StoreWriter::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        const auto ready = [this] { return HasWork() || _stopping; };
        if (_lastError && !_stopping) {
            // A disk that was full or a folder that was locked may work again without any change.
            if (!_wake.wait_for(lock, RetryDelay, ready)) _retry = true;
        } else {
            _wake.wait(lock, ready);
        }
        if (HasWork()) {
            Write(lock);
        } else if (_stopping) {
            return;
        }
    }
}

void StoreWriter::Write(std::unique_lock<std::mutex>& lock) {
    const uint64_t generation = _submitted;
    const std::shared_ptr<const std::string> bytes = _newest;
    _retry = false;
    _writing = true;
    lock.unlock();
    std::optional<std::string> error;
    try {
        error = AtomicFile::Replace(_target, *bytes);
    } catch (const std::exception& e) {
        error = e.what();
    }
    lock.lock();
    _writing = false;
    _settled = generation;
    if (!error) _durable = generation;
    if (error ? *error != _lastError.value_or("") : _lastError.has_value()) {
        _news.push_back(error);
        _hasNews.store(true, std::memory_order_release);
    }
    _lastError = std::move(error);
    _idle.notify_all();
}

}  // namespace engine
