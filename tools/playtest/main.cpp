// bubbles-playtest: plays levels headless with the playtest bot and reports how they went.
// A sweep is split into chunks (a level, a strategy, a run of seeds); each chunk is played by a
// copy of this program started with --worker, which prints one line per play on its standard
// output; the first copy gathers the lines, shows the progress and prints the figures.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "WorkerPool.h"
#include "data/AssetLoader.h"
#include "data/GameAssets.h"
#include "platform/Log.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "playtest/CurvePlot.h"
#include "playtest/LevelFigures.h"
#include "playtest/PlayRecord.h"
#include "playtest/Playthrough.h"
#include "playtest/Strategy.h"

namespace {

using playtest::PlayRecord;
using playtest::Strategy;

// Bounds what --levels accepts. The catalogue's own length is not consulted when the list is
// parsed.
constexpr int32_t MAX_LEVEL = 1000000;
// Also keeps the 32-bit seed arithmetic in RunSweep's chunk loop far from overflowing.
constexpr uint32_t MAX_SEEDS = 100000;

// What the command line asks for. The option callbacks in main check values before they are used,
// so RunSweep relies on `seeds` and `jobs` being at least 1.
struct Options {
    std::optional<std::string> assets;
    std::vector<int32_t> levels;  // empty: every level of the catalogue
    std::vector<Strategy> strategies;
    uint32_t seeds = 10;
    uint32_t firstSeed = 1;
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
    size_t jobs = std::max(1u, std::thread::hardware_concurrency());
    std::optional<std::string> csv;
    std::optional<std::string> plot;
    std::optional<std::string> worker;
};

/// One chunk of a sweep: a level and a strategy over seeds first..last.
struct Chunk {
    int32_t level = 1;
    Strategy strategy;
    uint32_t first = 1;
    uint32_t last = 1;

    // The exact counterpart of ParseChunk: level 12, seeds 1 to 10, strong becomes
    // "12,1,10,strong". The order of the fields and the comma must change in both together.
    std::string WorkerArgument() const {
        return std::to_string(level) + "," + std::to_string(first) + "," + std::to_string(last) + "," + strategy.Name();
    }
};

// Reads a plain decimal number that fills the whole text. Signs, spaces, an empty text and numbers
// too large for T all give false. `value` may have been written even then, so callers must not use
// it after a false.
template <class T>
bool ReadWhole(std::string_view text, T& value) {
    // from_chars would take a leading minus for a signed T and would stop quietly at the first
    // stray character; asking for digits alone rules out both.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return digits && ec == std::errc() && end == text.data() + text.size();
}

// Empty parts are kept: "1,,2" gives three parts and "" gives one, which lets the parsers reject a
// stray comma. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(by, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

/// "1-60", "3", "1,4,10-12": each level once, in the order given.
std::vector<int32_t> ParseLevels(const std::string& text) {
    std::vector<int32_t> levels;
    for (std::string_view part : Split(text, ',')) {
        // Only the first dash splits. In "1-2-3" the high end is "2-3", which ReadWhole refuses.
        const size_t dash = part.find('-');
        int32_t low = 0;
        int32_t high = 0;
        // A single number is treated as a range whose two ends are equal; the comma expression
        // sets `high` and yields true.
        const bool ok = dash == std::string_view::npos
                            ? ReadWhole(part, low) && (high = low, true)
                            : ReadWhole(part.substr(0, dash), low) && ReadWhole(part.substr(dash + 1), high);
        if (!ok || low < 1 || high > MAX_LEVEL || low > high)
            throw CLI::ValidationError("--levels", "'" + std::string(part) + "' in '" + text +
                                                       "' is not a level or a range of levels: expected numbers from 1 "
                                                       "to " +
                                                       std::to_string(MAX_LEVEL) +
                                                       " as in 1-60 or 1,4,10-12, the low end first");
        // "1,4,10-12" gives 1, 4, 10, 11, 12, and "3,1-4" gives 3, 1, 2, 4. Dropping repeats
        // matters because each level in the list is played in full for every strategy and seed.
        for (int32_t level = low; level <= high; ++level)
            if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
    }
    return levels;
}

// Takes a comma-separated list and keeps the order given, dropping repeats. One bad entry rejects
// the whole list, with the parser's own explanation as the message.
std::vector<Strategy> ParseStrategies(const std::string& text) {
    std::vector<Strategy> strategies;
    for (std::string_view part : Split(text, ',')) {
        std::string why;
        const std::optional<Strategy> strategy = Strategy::Parse(part, &why);
        if (!strategy) throw CLI::ValidationError("--strategies", why);
        if (std::find(strategies.begin(), strategies.end(), *strategy) == strategies.end())
            strategies.push_back(*strategy);
    }
    return strategies;
}

// Reads back what Chunk::WorkerArgument wrote. Exactly four parts are required, so a strategy's
// name must not contain a comma. The seed range may not run backwards, as RunWorker's loop stops
// on reaching `last`.
Chunk ParseChunk(const std::string& text) {
    const std::vector<std::string_view> parts = Split(text, ',');
    Chunk chunk;
    std::optional<Strategy> strategy = parts.size() == 4 ? Strategy::Parse(parts[3]) : std::nullopt;
    if (parts.size() != 4 || !ReadWhole(parts[0], chunk.level) || !ReadWhole(parts[1], chunk.first) ||
        !ReadWhole(parts[2], chunk.last) || !strategy || chunk.first > chunk.last)
        throw CLI::ValidationError("--worker", "expected LEVEL,FIRST_SEED,LAST_SEED,STRATEGY, found '" + text + "'");
    chunk.strategy = *strategy;
    return chunk;
}

// The line a worker prints for one play, and the protocol between the processes: ReadRecord reads
// the same fields in the same order. The leading word marks it as a record, and the strategy comes
// last as one word. Nine significant digits are enough to bring a float back unchanged.
std::string RecordLine(const PlayRecord& r) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "play %d %u %d %d %u %u %.9g %u %u %u %u %u %llu %u %u %s", r.level, r.seed,
                  r.won ? 1 : 0, r.softLock ? 1 : 0, r.shotsAllowed, r.shots, static_cast<double>(r.seconds), r.phases,
                  r.phasesReached, r.phasesCleared, r.phasesClearedByFirstShot, r.blindShots,
                  static_cast<unsigned long long>(r.frames), r.sourceAims, r.sourceAimsMissed,
                  r.strategy.Name().c_str());
    return buffer;
}

// The inverse of RecordLine. Returns nothing when the first word is not "play", when a field is
// missing or malformed, or when the strategy does not parse; RunSweep reports such a line as a
// failure. Reading with >> ends a field at white space, so a strategy's name must not contain any.
std::optional<PlayRecord> ReadRecord(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    std::string strategy;
    PlayRecord r;
    // The two flags travel as 0 or 1 and are turned into bools only once the whole line has been
    // read.
    int won = 0;
    int soft = 0;
    unsigned long long frames = 0;
    if (!(in >> word) || word != "play") return std::nullopt;
    if (!(in >> r.level >> r.seed >> won >> soft >> r.shotsAllowed >> r.shots >> r.seconds >> r.phases >>
          r.phasesReached >> r.phasesCleared >> r.phasesClearedByFirstShot >> r.blindShots >> frames >> r.sourceAims >>
          r.sourceAimsMissed >> strategy))
        return std::nullopt;
    const std::optional<Strategy> parsed = Strategy::Parse(strategy);
    if (!parsed) return std::nullopt;
    r.strategy = *parsed;
    r.won = won != 0;
    r.softLock = soft != 0;
    r.frames = frames;
    return r;
}

std::string Clock(double seconds) {
    // Rounds to the nearest second before splitting, so 59.6 shows as 1:00 and not as 0:60. 3725
    // seconds show as 1:02:05.
    const long s = static_cast<long>(seconds + 0.5);
    char buffer[32];
    if (s >= 3600)
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld", s / 60, s % 60);
    return buffer;
}

/// The progress line on standard error: rewritten in place on a terminal, a line every few
/// seconds elsewhere (a log, make's output).
class Progress {
public:
    explicit Progress(size_t total) : _total(total), _terminal(isatty(STDERR_FILENO) == 1) {}

    // Called after each play or at each tick of the pool, and once more with `last` set, which
    // prints whatever the interval says and ends the terminal's line.
    void Show(size_t done, bool last = false) {
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - _start).count();
        // The five-second limit holds only away from a terminal; a terminal line is rewritten at
        // every call.
        if (!_terminal && !last && std::chrono::duration<double>(now - _shown).count() < 5.0) return;
        _shown = now;
        std::string line = "playtest: " + std::to_string(done) + "/" + std::to_string(_total) + " plays, " +
                           Clock(elapsed) + " elapsed";
        // Assumes the remaining plays take as long on average as those done: 30 of 120 plays in 60
        // s leaves 60 * 90 / 30 = 180 s, shown as 3:00. With nothing done there is no average, and
        // the division would be by zero.
        if (done > 0 && done < _total)
            line +=
                ", about " + Clock(elapsed * static_cast<double>(_total - done) / static_cast<double>(done)) + " left";
        if (done > 0 && elapsed > 0.0) {
            char rate[48];
            std::snprintf(rate, sizeof rate, " (%.1f plays a second)", static_cast<double>(done) / elapsed);
            line += rate;
        }
        // The carriage return goes back to the start of the line, and the escape sequence clears
        // what a longer earlier line left to the right.
        if (_terminal)
            std::fprintf(stderr, "\r%s\033[K%s", line.c_str(), last ? "\n" : "");
        else
            std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    double Elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count(); }

private:
    size_t _total;
    bool _terminal;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    // Starts at the clock's epoch, not at the present, so the first call normally counts as
    // overdue and prints at once.
    std::chrono::steady_clock::time_point _shown{};
};

/// Warnings and errors of the game, each with the play it came from; the game's notes are dropped.
void LogWithPlay(const Chunk& chunk, const uint32_t& seed) {
    // Both captures are references: the caller advances its seed variable and the next message
    // names the new play. The chunk and the seed must therefore outlive the sink, and the callers
    // clear it after their loop. Passing a temporary for the seed would leave the sink with a
    // dangling reference.
    engine::Log::SetSink([&chunk, &seed](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Info) return;
        std::fprintf(stderr, "playtest: level %d, %s, seed %u: %s: %.*s\n", chunk.level, chunk.strategy.Name().c_str(),
                     seed, level == engine::LogLevel::Error ? "error" : "warning", static_cast<int>(message.size()),
                     message.data());
    });
}

/// A fresh, empty player store for each play, in a folder of this process's own.
class PlayStores {
public:
    // The process id keeps workers running side by side out of each other's folders. An unset or
    // empty TMPDIR falls back to /tmp.
    PlayStores() {
        const char* tmp = std::getenv("TMPDIR");
        _folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                  ("bubbles-playtest-" + std::to_string(static_cast<long>(getpid())));
    }
    ~PlayStores() {
        // The overload with an error code does not throw on a failed removal, which a destructor
        // could not let out.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    // The destructor deletes the folder, so a copy going away would take the folder from under the
    // other.
    PlayStores(const PlayStores&) = delete;
    PlayStores& operator=(const PlayStores&) = delete;

    // Wipes the folder and opens a new store on it, owned by the caller. All stores share the one
    // path, so a play must be over before the next store is asked for; otherwise its files vanish
    // while it runs.
    std::unique_ptr<engine::KeyValueStore> Fresh() {
        std::filesystem::remove_all(_folder);
        return std::make_unique<engine::KeyValueStore>(_folder);
    }

private:
    std::filesystem::path _folder;
};

// The single way a play is run, shared by the worker and the in-process sweep, so both give a seed
// the same conditions.
PlayRecord PlayOne(PlayStores& stores, const GameAssets& assets, const Chunk& chunk, uint32_t seed) {
    return playtest::Playthrough::Play(assets, chunk.level, chunk.strategy, seed, stores.Fresh());
}

// The whole life of a worker process: plays the chunk's seeds in order and prints a record after
// each. An exception leaves through main, which turns it into exit status 1 for the sweep to
// report.
int RunWorker(const GameAssets& assets, const Chunk& chunk) {
    PlayStores stores;
    uint32_t seed = chunk.first;
    // Handed over by reference, so this must be the very variable the loop advances.
    LogWithPlay(chunk, seed);
    for (; seed <= chunk.last; ++seed) {
        const PlayRecord record = PlayOne(stores, assets, chunk, seed);
        std::printf("%s\n", RecordLine(record).c_str());
        // Standard output is a pipe here and would be buffered in large blocks. Flushing each line
        // keeps the sweep's progress current and saves the finished plays if a later one brings
        // the process down.
        std::fflush(stdout);
        if (seed == chunk.last) break;  // the last seed may be the type's largest
    }
    engine::Log::SetSink({});
    return 0;
}

// Cuts the sweep into chunks, plays them here or in workers, and gathers the records. Then come
// the table on standard output, the remarks on standard error, and the CSV and plot if asked for.
// Returns 1 if a file could not be written or plays are missing, but still prints the figures for
// the plays it has.
int RunSweep(const Options& options, const GameAssets& assets, const char* argv0) {
    std::vector<int32_t> levels = options.levels;
    if (levels.empty()) {
        // Levels are numbered from 1, so the default runs up to the combined size of both lists.
        const size_t count = assets.levels.initialLevels.size() + assets.levels.mainRotation.size();
        for (size_t level = 1; level <= count; ++level) levels.push_back(static_cast<int32_t>(level));
    }
    // Chunks small enough that every process has several, so they end close together.
    const size_t total = levels.size() * options.strategies.size() * options.seeds;
    // Aims at four chunks per process. One level, 4 strategies and 100 seeds on 8 jobs make 400
    // plays: 400 / 32 = 12 seeds a chunk, hence 9 chunks per strategy and 36 in all. Small sweeps
    // would divide to 0, hence the floor of 1.
    const size_t wanted = std::max<size_t>(1, total / (options.jobs * 4));
    // A chunk covers one level and one strategy, so it cannot hold more than `seeds` plays: 60
    // levels, 4 strategies and 10 seeds on 8 jobs give 75, cut to 10.
    const uint32_t perChunk = static_cast<uint32_t>(std::clamp<size_t>(wanted, 1, options.seeds));
    // Every level's first seeds before any level's later ones: later levels take longer, so the
    // time left is guessed from a fair mix all along, and the long ones do not all come last.
    std::vector<Chunk> chunks;
    // Continuing the example of 100 seeds in chunks of 12 from seed 1, the last round has i = 96
    // and covers seeds 97 to 100. A range ending on the largest seed is right too: the unsigned
    // sum wraps to 0 and the subtraction brings it back.
    for (uint32_t i = 0; i < options.seeds; i += perChunk)
        for (int32_t level : levels)
            for (const Strategy& strategy : options.strategies)
                chunks.push_back({level, strategy, options.firstSeed + i,
                                  options.firstSeed + std::min(options.seeds, i + perChunk) - 1});

    std::fprintf(stderr, "playtest: %zu levels x %zu strategies x %u seeds = %zu plays in %zu processes\n",
                 levels.size(), options.strategies.size(), options.seeds, total, std::min(options.jobs, chunks.size()));
    std::vector<PlayRecord> records;
    records.reserve(total);
    Progress progress(total);
    // Time summed over the processes, not time on the clock: 8 workers busy for 10 s add up to 80.
    double busySeconds = 0.0;
    std::vector<std::string> failures;
    // An exception from a play ends the whole sweep on this path, while in a worker it costs only
    // the rest of that worker's chunk.
    if (options.jobs == 1) {
        // In this process: no copies to start, and a debugger sees every play.
        PlayStores stores;
        for (const Chunk& chunk : chunks) {
            const auto started = std::chrono::steady_clock::now();
            uint32_t seed = chunk.first;
            LogWithPlay(chunk, seed);
            for (; seed <= chunk.last; ++seed) {
                records.push_back(PlayOne(stores, assets, chunk, seed));
                progress.Show(records.size());
                // Leaves before the increment: past the largest seed it would wrap to 0 and the
                // loop would never end.
                if (seed == chunk.last) break;
            }
            // The sink refers to this round's `seed`, which is about to go out of scope.
            engine::Log::SetSink({});
            busySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
    } else {
        playtest_tool::WorkerPool pool(playtest_tool::WorkerPool::SelfPath(argv0), options.jobs);
        // Resolved once and passed on explicitly, so every worker loads the same folder as this
        // process.
        const std::string assetsFolder = options.assets.value_or(engine::AssetFolder::Default());
        // Added in the order of `chunks`, so a job's number in the handlers below is also its
        // index there.
        for (const Chunk& chunk : chunks) pool.Add({"--assets", assetsFolder, "--worker", chunk.WorkerArgument()});
        // The handlers run on this thread, inside Run, so they share the vectors without a lock.
        // Records arrive in whatever order the workers print them.
        pool.Run(
            [&](size_t job, const std::string& line) {
                if (const std::optional<PlayRecord> record = ReadRecord(line))
                    records.push_back(*record);
                else
                    failures.push_back("the worker for " + chunks[job].WorkerArgument() + " said something unreadable: " + line);
            },
            [&](const playtest_tool::WorkerPool::Ended& ended) {
                // Counted from the start of the process, so each worker's start and asset loading
                // are included.
                busySeconds += ended.seconds;
                // A killed worker has status -1 and so is caught here too; `signal` then chooses
                // the wording. The lines it printed before ending have already been counted.
                if (ended.status != 0)
                    failures.push_back("the worker for level " + std::to_string(chunks[ended.job].level) + ", " +
                                       chunks[ended.job].strategy.Name() + ", seeds " +
                                       std::to_string(chunks[ended.job].first) + "-" +
                                       std::to_string(chunks[ended.job].last) +
                                       (ended.signal ? " was killed by signal " + std::to_string(ended.signal)
                                                     : " failed with status " + std::to_string(ended.status)));
            },
            [&] { progress.Show(records.size()); });
    }
    // Before the table, so that the rewritten progress line is closed when both streams share a
    // terminal.
    progress.Show(records.size(), true);

    const std::vector<playtest::LevelFigures> figures = playtest::LevelFigures::Summarise(records, options.strategies);
    // Only the table goes to standard output; the remarks use standard error, so the table can be
    // piped on its own.
    std::fputs(playtest::LevelFigures::Table(figures).c_str(), stdout);
    std::fflush(stdout);

    uint64_t frames = 0;
    size_t softLocks = 0;
    uint64_t sourceAims = 0;
    uint64_t sourceAimsMissed = 0;
    for (const PlayRecord& r : records) {
        frames += r.frames;
        softLocks += r.softLock ? 1 : 0;
        sourceAims += r.sourceAims;
        sourceAimsMissed += r.sourceAimsMissed;
    }
    const double wall = progress.Elapsed();
    // With 160 plays in 10 s on the clock and 80 busy seconds, this prints 16 plays a second in
    // all and 2 per process. The check avoids dividing by zero when no play came back.
    if (!records.empty() && busySeconds > 0.0)
        std::fprintf(stderr,
                     "playtest: %zu plays in %.1f s: %.1f plays a second in all, %.2f a second per process "
                     "(%.0f frames a second per process)\n",
                     records.size(), wall, static_cast<double>(records.size()) / wall,
                     static_cast<double>(records.size()) / busySeconds, static_cast<double>(frames) / busySeconds);
    if (sourceAimsMissed > 0)
        std::fprintf(stderr,
                     "playtest: %llu of %llu shots whose aim line ended on a source destroyed none (the line and the "
                     "shot disagreed; source_aims_missed in the CSV gives them per level)\n",
                     static_cast<unsigned long long>(sourceAimsMissed), static_cast<unsigned long long>(sourceAims));
    if (softLocks > 0) {
        std::fprintf(stderr, "playtest: %zu plays soft-locked (the level never ended); each plays again alone with:\n",
                     softLocks);
        // At most 20 replay commands are listed; the count above still covers them all. The
        // counter moves only on soft-locked plays, because && skips it for the others.
        size_t listed = 0;
        for (const PlayRecord& r : records)
            if (r.softLock && listed++ < 20)
                std::fprintf(stderr,
                             "  bubbles-playtest --levels %d --strategies %s --first-seed %u --seeds 1 --jobs 1\n",
                             r.level, r.strategy.Name().c_str(), r.seed);
    }

    int status = 0;
    if (options.csv) {
        std::ofstream out(*options.csv, std::ios::binary | std::ios::trunc);
        out << playtest::LevelFigures::Csv(figures);
        // Buffered data may be written only now, so the stream is tested after closing. The one
        // test covers a failed open, write or close.
        out.close();
        if (!out) {
            std::fprintf(stderr, "playtest: could not write the figures to %s\n", options.csv->c_str());
            status = 1;
        }
    }
    if (options.plot) {
        // A plot that cannot be drawn only sets the status: the table and the CSV are already out,
        // and the failures below are still reported.
        try {
            playtest::CurvePlot::Write(figures, options.strategies, *options.plot);
            std::fprintf(stderr, "playtest: the curve is drawn in %s\n", options.plot->c_str());
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "playtest: --plot: %s\n", e.what());
            status = 1;
        }
    }
    for (const std::string& failure : failures) std::fprintf(stderr, "playtest: %s\n", failure.c_str());
    // Compared by count, so any lost play turns the exit status to 1, whether its worker crashed
    // or its line could not be read.
    if (records.size() != total) {
        std::fprintf(stderr, "playtest: %zu of %zu plays are missing: the figures above leave them out\n",
                     total - records.size(), total);
        status = 1;
    }
    return status;
}

}  // namespace

// Parses the options, loads the assets, then becomes either a worker for one chunk or the sweep.
// The exit status is 2 for a bad command line and 1 when the assets, the plays or the output files
// failed.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    CLI::App app{"Plays levels headless with the playtest bot and prints how they went."};
    app.name("bubbles-playtest");
    Options options;
    // The default goes through the same parser as the option, whose callback replaces the whole
    // list.
    options.strategies = ParseStrategies("strong,casual,noisy:0.5,random");
    app.add_option("--assets", options.assets, "Play the asset files in DIR instead of the game's own")
        ->type_name("DIR");
    app.add_option_function<std::string>(
           "--levels", [&](const std::string& text) { options.levels = ParseLevels(text); },
           "The levels to play, as 1-60 or 1,4,10-12 (default: every level of the catalogue)")
        ->type_name("LIST");
    app.add_option_function<std::string>(
           "--strategies", [&](const std::string& text) { options.strategies = ParseStrategies(text); },
           "How the bot aims: strong, casual, noisy[:DEGREES] (0.5 unless told), random "
           "(default: strong,casual,noisy:0.5,random)")
        ->type_name("LIST");
    app.add_option_function<std::string>(
           "--seeds",
           [&](const std::string& text) {
               // A number too large for the type already fails in ReadWhole; the comparisons then
               // apply the narrower limits.
               if (!ReadWhole(text, options.seeds) || options.seeds < 1 || options.seeds > MAX_SEEDS)
                   throw CLI::ValidationError("--seeds", "expected a count of seeds from 1 to " +
                                                             std::to_string(MAX_SEEDS) + ", found '" + text + "'");
           },
           "Plays per level and strategy: play i runs with seed i (default 10)")
        ->type_name("N");
    app.add_option_function<std::string>(
           "--first-seed",
           [&](const std::string& text) {
               if (!ReadWhole(text, options.firstSeed))
                   throw CLI::ValidationError("--first-seed",
                                              "expected a seed, a whole number from 0 to 4294967295, "
                                              "found '" +
                                                  text + "'");
           },
           "The seed of the first play (default 1): the plays run seeds S to S + N - 1")
        ->type_name("S");
    app.add_option_function<std::string>(
           "--jobs",
           [&](const std::string& text) {
               if (!ReadWhole(text, options.jobs) || options.jobs < 1 || options.jobs > 1024)
                   throw CLI::ValidationError("--jobs",
                                              "expected a count of processes from 1 to 1024, found '" + text + "'");
           },
           "Processes playing side by side (default: the machine's cores)")
        ->type_name("J");
    app.add_option("--csv", options.csv, "Write every figure to FILE, a row per level and strategy")->type_name("FILE");
    app.add_option("--plot", options.plot,
                   "Draw the curve into FILE.png: each level's shots over the strong bot's median, and the win rates")
        ->type_name("FILE.png");
    // Started by the sweep itself, once per chunk: prints a line per play.
    app.add_option("--worker", options.worker)->group("");

    // The callbacks above run inside parse, and the ValidationError they throw is a ParseError, so
    // their messages end up below. The request for help is a ParseError as well and has to be
    // caught first.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "bubbles-playtest: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }

    // Widened to 64 bits, as the sum could wrap in 32. From 4294967290, 6 seeds end exactly on the
    // last one and pass, while 10 would reach 4294967299 and are refused.
    if (uint64_t{options.firstSeed} + options.seeds - 1 > std::numeric_limits<uint32_t>::max()) {
        std::fprintf(stderr, "bubbles-playtest: --first-seed %u with --seeds %u runs past the last seed, 4294967295\n",
                     options.firstSeed, options.seeds);
        return 2;
    }
    std::optional<Chunk> chunk;
    try {
        // Parsed after app.parse has returned, so its error needs a handler of its own.
        if (options.worker) chunk = ParseChunk(*options.worker);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "bubbles-playtest: %s\n", e.what());
        return 2;
    }

    // Headless: an offscreen frame that is never drawn, and no sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The final 0 leaves a value already in the environment alone, here and for the video driver.
    // Workers are started with this environment and inherit both.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    try {
        const std::string folder = options.assets.value_or(engine::AssetFolder::Default());
        GameAssets assets;
        const std::vector<AssetProblem> problems = AssetLoader::Load(folder, assets);
        // Once there is an error the whole list is printed, whatever else it holds; with none,
        // nothing is printed and the run goes on.
        if (AssetLoader::ErrorCount(problems) > 0) {
            for (const AssetProblem& problem : problems) std::fprintf(stderr, "%s\n", problem.ToString().c_str());
            std::fprintf(stderr,
                         "bubbles-playtest: the assets in %s cannot be played: fix the problems above "
                         "(bubbles --validate-assets lists them)\n",
                         folder.c_str());
            return 1;
        }
        // The option decides the role: a worker never reaches RunSweep, so it cannot start workers
        // in turn.
        if (chunk) return RunWorker(assets, *chunk);
        return RunSweep(options, assets, argv[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bubbles-playtest: %s\n", e.what());
        return 1;
    }
}
