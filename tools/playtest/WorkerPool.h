#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace playtest_tool {

/// Runs copies of a program side by side, at most `jobs` at a time, in the order they were
/// added, and hands back each one's standard output a line at a time as it comes. Their standard
/// error is the caller's.
class WorkerPool {
public:
    struct Ended {
        size_t job = 0;
        /// The exit status, or -1 when a signal ended it (`signal` says which).
        int status = 0;
        int signal = 0;
        double seconds = 0.0;
    };
    using LineHandler = std::function<void(size_t job, const std::string& line)>;
    using EndHandler = std::function<void(const Ended&)>;

    WorkerPool(std::string program, size_t jobs) : _program(std::move(program)), _jobs(jobs ? jobs : 1) {}

    /// Queues a run of the program with `args` (the program's name is added before them); its index.
    size_t Add(std::vector<std::string> args);
    /// Runs every queued job to its end. `tick` is called at least every `tickSeconds` while they
    /// run. Throws std::runtime_error when a process cannot be started.
    void Run(const LineHandler& onLine, const EndHandler& onEnd, const std::function<void()>& tick,
             double tickSeconds = 0.25);

    /// This program's own file, for running copies of it.
    static std::string SelfPath(const char* argv0);

private:
    std::string _program;
    size_t _jobs;
    std::vector<std::vector<std::string>> _queue;
};

}  // namespace playtest_tool
