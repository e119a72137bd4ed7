/*
 * Turns raw play records into per-level figures and prints them. Summarise groups the records by
 * level and strategy, totals each group, then makes a second pass that compares each level's shot
 * allowance with the strong bot's median. Table and Csv take that result as it stands and do no
 * sorting, so the order Summarise produces is the order of the rows.
 */
#include "playtest/LevelFigures.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace playtest {

namespace {

std::string Format(const char* format, auto... values) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, values...);
    // snprintf returns the length the whole text would have had, not what fitted. A 300-character
    // result is therefore cut to the 255 that the buffer holds, and a negative error return
    // becomes an empty string.
    return std::string(buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

// A strategy missing from the list gets strategies.size(), one past the last valid position, which
// sorts it behind every listed one.
size_t OrderOf(const Strategy& strategy, const std::vector<Strategy>& strategies) {
    const auto found = std::find(strategies.begin(), strategies.end(), strategy);
    return static_cast<size_t>(found - strategies.begin());
}

}  // namespace

float LevelFigures::Median(std::vector<float> values) {
    if (values.empty()) return 0.0f;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // Sorted 4, 7, 9 has middle 1 and gives 7; sorted 1, 2, 3, 10 has middle 2 and gives (2 + 3) /
    // 2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0f;
}

std::vector<LevelFigures> LevelFigures::Summarise(const std::vector<PlayRecord>& records,
                                                  const std::vector<Strategy>& strategies) {
    using Key = std::tuple<int32_t, size_t, std::string>;
    // The map's key order becomes the order of the result. The name is part of the key because
    // unlisted strategies share one position and would otherwise merge into a single group. The
    // pointers refer into `records`, which outlives the map.
    std::map<Key, std::vector<const PlayRecord*>> groups;
    for (const PlayRecord& record : records)
        groups[{record.level, OrderOf(record.strategy, strategies), record.strategy.Name()}].push_back(&record);

    std::vector<LevelFigures> all;
    std::map<int32_t, float> strongMedian;
    for (const auto& [key, plays] : groups) {
        LevelFigures figures;
        figures.level = std::get<0>(key);
        figures.strategy = plays.front()->strategy;
        std::vector<float> shots;
        std::vector<float> seconds;
        for (const PlayRecord* play : plays) {
            ++figures.plays;
            figures.wins += play->won ? 1 : 0;
            // The allowance belongs to the level, so it is not summed. Taking the maximum also
            // keeps a play that ended before its allowance was read, and so recorded 0, from
            // hiding the real number.
            figures.shotsAllowed = std::max(figures.shotsAllowed, play->shotsAllowed);
            shots.push_back(static_cast<float>(play->shots));
            seconds.push_back(play->seconds);
            figures.phasesReached += play->phasesReached;
            figures.phasesClearedByFirstShot += play->phasesClearedByFirstShot;
            figures.softLocks += play->softLock ? 1 : 0;
            figures.blindShots += play->blindShots;
            figures.sourceAims += play->sourceAims;
            figures.sourceAimsMissed += play->sourceAimsMissed;
            figures.frames += play->frames;
        }
        figures.medianShots = Median(shots);
        figures.medianSeconds = Median(seconds);
        if (figures.strategy.kind == Strategy::Kind::Strong) strongMedian[figures.level] = figures.medianShots;
        all.push_back(figures);
    }
    // A separate pass, because the strong bot may stand anywhere in `strategies`: its median may
    // not be known yet while another strategy's group is being totalled.
    for (LevelFigures& figures : all) {
        const auto strong = strongMedian.find(figures.level);
        // A strong median of 0 would divide by zero, so the ratio stays unset, as it does without
        // strong plays. With 30 shots allowed and a strong median of 12 it is 2.5.
        if (strong != strongMedian.end() && strong->second > 0.0f)
            figures.shotsOverStrong = static_cast<float>(figures.shotsAllowed) / strong->second;
    }
    return all;
}

std::string LevelFigures::Table(const std::vector<LevelFigures>& figures) {
    std::string out =
        "level  shots  shots/strong  strategy     wins          median shots  median time  first-shot clears  "
        "soft-locks\n";
    int32_t shown = 0;
    for (const LevelFigures& f : figures) {
        // True on the first row of each level's block only, which relies on rows of one level
        // being adjacent.
        const bool first = f.level != shown;
        shown = f.level;
        const std::string ratio = f.shotsOverStrong ? Format("%.2f", *f.shotsOverStrong) : std::string("-");
        out += first ? Format("%5d  %5u  %12s  ", f.level, f.shotsAllowed, ratio.c_str()) : std::string(27, ' ');
        out +=
            Format("%-11s  %4u/%-4u %3.0f%%  %5.1f/%-6u  %9.1f s  %4u/%-4u %5.0f%%  %10u\n", f.strategy.Name().c_str(),
                   f.wins, f.plays, 100.0f * f.WinRate(), f.medianShots, f.shotsAllowed, f.medianSeconds,
                   f.phasesClearedByFirstShot, f.phasesReached, 100.0f * f.FirstShotShare(), f.softLocks);
    }
    return out;
}

std::string LevelFigures::Csv(const std::vector<LevelFigures>& figures) {
    std::string out =
        "level,strategy,plays,wins,win_rate,shots_allowed,median_shots,shots_over_strong_median,median_seconds,"
        "phases_reached,phases_cleared_by_first_shot,first_shot_share,soft_locks,blind_shots,frames,source_aims,"
        "source_aims_missed\n";
    for (const LevelFigures& f : figures) {
        const std::string ratio = f.shotsOverStrong ? Format("%.3f", *f.shotsOverStrong) : std::string();
        // Rates stay fractions here, so 3 wins in 4 plays is 0.7500 where Table prints 75%. The
        // cast on frames matches %llu whatever type uint64_t is on the platform.
        out +=
            Format("%d,%s,%u,%u,%.4f,%u,%.1f,%s,%.2f,%u,%u,%.4f,%u,%u,%llu,%u,%u\n", f.level, f.strategy.Name().c_str(),
                   f.plays, f.wins, f.WinRate(), f.shotsAllowed, f.medianShots, ratio.c_str(), f.medianSeconds,
                   f.phasesReached, f.phasesClearedByFirstShot, f.FirstShotShare(), f.softLocks, f.blindShots,
                   static_cast<unsigned long long>(f.frames), f.sourceAims, f.sourceAimsMissed);
    }
    return out;
}

}  // namespace playtest
