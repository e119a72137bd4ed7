/*
 * Starts child processes whose standard output is a pipe and serves all the pipes from one thread
 * with poll. Run fills free places from the queue, cuts what arrives into lines, and reaps a
 * process once its pipe ends, so a job's lines come before its end report. The handlers are called
 * inside Run, on the caller's thread, and hold up the reading while they work. A job's number is
 * its index in the queue, which Run leaves as it is.
 */
#include "WorkerPool.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace playtest_tool {

namespace {

struct Running {
    size_t job;
    pid_t pid;
    int fd;
    // The start of a line whose newline has not arrived yet.
    std::string pending;
    std::chrono::steady_clock::time_point started;
};

Running Spawn(const std::string& program, const std::vector<std::string>& args, size_t job) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::system_error(errno, std::generic_category(), "playtest: cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, so the message is made from
    // `failed`.
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end: while any writer is open, the read end never reports
    // the end of the output.
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("playtest: cannot start " + program + ": " + std::strerror(failed));
    }
    return {job, pid, pipeFds[0], {}, std::chrono::steady_clock::now()};
}

}  // namespace

size_t WorkerPool::Add(std::vector<std::string> args) {
    _queue.push_back(std::move(args));
    return _queue.size() - 1;
}

std::string WorkerPool::SelfPath(const char* argv0) {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink adds no terminating zero, so the length it returns bounds the string.
    if (n > 0) return std::string(buffer, static_cast<size_t>(n));
    return argv0;
}

void WorkerPool::Run(const LineHandler& onLine, const EndHandler& onEnd, const std::function<void()>& tick,
                     double tickSeconds) {
    std::vector<Running> running;
    size_t next = 0;
    auto lastTick = std::chrono::steady_clock::now();
    while (next < _queue.size() || !running.empty()) {
        while (running.size() < _jobs && next < _queue.size()) {
            running.push_back(Spawn(_program, _queue[next], next));
            ++next;
        }
        std::vector<pollfd> fds;
        for (const Running& r : running) fds.push_back({r.fd, POLLIN, 0});
        // The timeout keeps ticks coming while the workers are silent. An interrupted poll leaves
        // every revents at 0, so the loop below passes over them all.
        const int ready = poll(fds.data(), fds.size(), static_cast<int>(tickSeconds * 1000.0));
        if (ready < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "playtest: poll");
        // Backwards, because a finished entry is erased on the way: the lower indices still match
        // between `fds` and `running`.
        for (size_t i = fds.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Running& r = running[i];
            char buffer[8192];
            const ssize_t n = read(r.fd, buffer, sizeof buffer);
            if (n > 0) {
                r.pending.append(buffer, static_cast<size_t>(n));
                size_t start = 0;
                // With "ab\ncd" pending, "ab" is handed on and "cd" waits for the next read.
                for (size_t end; (end = r.pending.find('\n', start)) != std::string::npos; start = end + 1)
                    onLine(r.job, r.pending.substr(start, end - start));
                r.pending.erase(0, start);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The end of its output: the process is ending.
            close(r.fd);
            // A last line without a newline still counts.
            if (!r.pending.empty()) onLine(r.job, r.pending);
            int status = 0;
            while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
            }
            Ended ended;
            ended.job = r.job;
            ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            ended.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - r.started).count();
            // `r` refers into the vector and is dead after this, so `ended` is filled first.
            running.erase(running.begin() + static_cast<long>(i));
            onEnd(ended);
        }
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - lastTick).count() >= tickSeconds) {
            lastTick = now;
            tick();
        }
    }
    // A closing tick, after the last end report; an empty queue gets this one alone.
    tick();
}

}  // namespace playtest_tool
