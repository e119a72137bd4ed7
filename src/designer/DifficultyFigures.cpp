/*
 * Turns a CSV table of play results into lines of text about one level. Describe drives the work:
 * FileFor finds the table, Parse picks out the level's rows, and Room and Line word them. Cells
 * stay text until they are worded, so one that is not a number can still be printed as written. A
 * table that is absent, unreadable or has no row for the level gives a single line saying so.
 */
#include "designer/DifficultyFigures.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/storage/AssetFolder.h"

namespace {

constexpr size_t MAX_FIGURES_BYTES = 4 * 1024 * 1024;

// Every comma ends a cell, quoted or not, so a value in the table must not contain one.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    return cells;
}

// "3.0" as 3, "3.50" as 3.5, anything not a number as written.
std::string Number(const std::string& text) {
    std::istringstream in(text);
    double value = 0.0;
    // The end of the text must be reached as well, otherwise "12x" would pass as 12.
    if (!(in >> value) || !in.eof()) return text;
    std::ostringstream out;
    // Rounds to one decimal; the stream's default format then leaves out a trailing ".0", so 3.46
    // becomes 3.5 and 75.000000 becomes 75.
    out << std::round(value * 10.0) / 10.0;
    return out.str();
}

}  // namespace

std::string DifficultyFigures::Line(const Row& row) {
    std::istringstream playsIn(row.plays), rateIn(row.winRate), winsIn(row.wins);
    double plays = 0.0, rate = 0.0, wins = 0.0;
    // Plays must be above zero because the percentage below divides by them.
    const bool counted = static_cast<bool>(playsIn >> plays) && plays > 0.0;
    const bool haveWins = !row.wins.empty() && static_cast<bool>(winsIn >> wins);
    const bool haveRate = static_cast<bool>(rateIn >> rate);
    std::string won;
    if (counted && (haveWins || haveRate)) {
        // Without a count of wins, one is worked out from the rate and rounded to whole plays: a
        // rate of 0.375 over 200 plays gives 75 wins, shown as "75 of 200 (38 %)".
        if (!haveWins) wins = std::round(rate * plays);
        const long percent = std::lround(wins * 100.0 / plays);
        won = Number(std::to_string(wins)) + " of " + Number(row.plays) + " (" + std::to_string(percent) + " %)";
    } else {
        // Too little could be read as numbers to count with, so the rate and the plays are shown
        // just as the table has them.
        won = row.winRate + " of " + row.plays + " plays";
    }
    return row.strategy + " wins " + won + ", median " + Number(row.medianShots) + " of " + Number(row.shotsAllowed) +
           " shots";
}

// The table lies in a docs folder beside the asset folder. Trailing slashes go first, or the last
// one would be taken for the parent's: "game/assets/" gives "game/docs/levels.csv", and a bare
// "assets" gives "./docs/levels.csv".
std::string DifficultyFigures::FileFor(const std::string& assetFolder) {
    std::string folder = assetFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const size_t slash = folder.find_last_of('/');
    const std::string parent = slash == std::string::npos ? "." : folder.substr(0, slash == 0 ? 1 : slash);
    return parent + "/docs/levels.csv";
}

std::optional<std::vector<DifficultyFigures::Row>> DifficultyFigures::Parse(const std::string& text, size_t levelNumber,
                                                                            std::string& why) {
    std::stringstream in(text);
    std::string line;
    if (!std::getline(in, line)) {
        why = "it is empty";
        return std::nullopt;
    }
    const std::vector<std::string> header = Cells(line);
    auto column = [&](const char* name) -> std::optional<size_t> {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return i;
        return std::nullopt;
    };
    // Columns are found by name, so their order is free and extra ones are ignored. Only "wins"
    // may be missing; its cell is then left empty and Line falls back on the rate.
    const auto level = column("level"), strategy = column("strategy"), plays = column("plays"),
               winRate = column("win_rate"), wins = column("wins"), allowed = column("shots_allowed"),
               median = column("median_shots");
    if (!level || !strategy || !plays || !winRate || !allowed || !median) {
        why = "its first line lacks one of level, strategy, plays, win_rate, shots_allowed, median_shots";
        return std::nullopt;
    }
    std::vector<Row> rows;
    const std::string wanted = std::to_string(levelNumber);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> cells = Cells(line);
        // The length is tested before any cell is read, which keeps every column index below in
        // bounds. Levels are compared as text, so "07" does not match level 7.
        if (cells.size() < header.size() || cells[*level] != wanted) continue;
        rows.push_back({cells[*strategy], cells[*plays], cells[*winRate], cells[*allowed], cells[*median],
                        wins ? cells[*wins] : std::string()});
    }
    return rows;
}

std::optional<std::string> DifficultyFigures::Room(const std::vector<Row>& rows, uint32_t shots) {
    for (const Row& row : rows) {
        // Only the first "strong" row counts: if its median is unreadable or not above zero there
        // is no ratio, and later rows are not tried.
        if (row.strategy != "strong") continue;
        std::istringstream in(row.medianShots);
        double median = 0.0;
        if (!(in >> median) || median <= 0.0) return std::nullopt;
        // The value is rounded before it is printed because printing 3.25 directly with one
        // decimal commonly gives 3.2. The fixed format keeps the decimal on whole ratios, so 3 is
        // shown as 3.0.
        std::ostringstream ratio;
        ratio.setf(std::ios::fixed);
        ratio.precision(1);
        // Halves round up, as a designer reads them: 26 over 8 is 3.3.
        ratio << std::round(double(shots) / median * 10.0) / 10.0;
        return "allowed / median " + ratio.str() + " (" + std::to_string(shots) + " / " + Number(row.medianShots) + ")";
    }
    return std::nullopt;
}

std::vector<std::string> DifficultyFigures::Describe(const std::string& assetFolder, size_t levelNumber,
                                                     const std::optional<LevelNow>& now) {
    const std::string file = FileFor(assetFolder);
    std::string error;
    const std::optional<std::string> text = engine::AssetFolder::ReadText(file, MAX_FIGURES_BYTES, &error);
    if (!text) return {"No figures yet (" + file + ": " + error + "); make level-figures writes them"};
    std::string why;
    const auto rows = Parse(*text, levelNumber, why);
    if (!rows) return {file + " cannot be read: " + why};
    if (rows->empty()) return {"No figures for this level in " + file + " yet (make level-figures)"};
    std::vector<std::string> lines;
    // The ratio needs the level's present shot count, so it is left out when `now` is empty; when
    // there is one, it comes before the rows.
    if (now)
        if (auto room = Room(*rows, now->shots)) lines.push_back(*room);
    for (const Row& row : *rows) lines.push_back(Line(row));
    if (now) {
        // The bots played the level as it was saved then: a later save may have changed it.
        std::error_code figuresError, catalogueError;
        // The error-code forms do not throw; if either time cannot be read, the note about age is
        // simply left out.
        const auto figuresTime = std::filesystem::last_write_time(file, figuresError);
        const auto catalogueTime = std::filesystem::last_write_time(now->catalogueFile, catalogueError);
        // There is at least one row here, so a first line exists to carry the note: the ratio if
        // there is one, otherwise the first row's.
        if (!figuresError && !catalogueError && figuresTime < catalogueTime)
            lines.front() += " (older than this level's last change)";
    }
    return lines;
}
