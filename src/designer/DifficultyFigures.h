#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A level's difficulty as the playtest tool measured it: docs/levels.csv beside the asset folder
/// (what `make level-figures` writes), one row for each bot strategy that played the level.
class DifficultyFigures {
public:
    struct Row {
        std::string strategy;
        std::string plays, winRate, shotsAllowed, medianShots;
        std::string wins;  // empty where the file has no wins column: then told from the rate
    };
    /// One row as a designer reads it: "strong wins 30 of 30 (100 %), median 3 of 10 shots".
    static std::string Line(const Row& row);

    /// Where the figures of `assetFolder` are: its parent's docs/levels.csv.
    static std::string FileFor(const std::string& assetFolder);
    /// The rows of level `levelNumber` (1 on) in the CSV `text` (its first line names the columns);
    /// none, with `why`, when a column is missing.
    static std::optional<std::vector<Row>> Parse(const std::string& text, size_t levelNumber, std::string& why);
    /// The level as it stands in the editor, to weigh the figures against.
    struct LevelNow {
        uint32_t shots = 0;         ///< the shots it allows now
        std::string catalogueFile;  ///< the file it is saved in (levels/Levels.json)
    };
    /// How much room the level's shots leave over the strong bot's median: "allowed / median 3.3
    /// (26 / 8)", or none without a strong row with a median.
    static std::optional<std::string> Room(const std::vector<Row>& rows, uint32_t shots);
    /// The figures as the editor shows them, one line each, or why there are none. With `now`, the
    /// room line first, and "(older than this level's last change)" on the first line when the
    /// figures file was written before the catalogue was last saved.
    static std::vector<std::string> Describe(const std::string& assetFolder, size_t levelNumber,
                                             const std::optional<LevelNow>& now = std::nullopt);
};
