#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFolder.h"
#include "data/AssetProblem.h"
#include "data/GameAssets.h"

/// A scratch asset folder for one file kind: every other file is a known good one, the fuzzed input
/// goes in at `file`, and the whole folder is loaded as the game loads it at start-up. Load checks
/// what every kind promises; each target adds the promises of its own file.
class AssetFuzzing {
public:
    struct Result {
        std::vector<AssetProblem> problems;
        GameAssets assets;
        /// The input as JSON, when it is JSON at all (read here on its own, byte order mark skipped).
        std::optional<nlohmann::json> document;
        /// No problem (warnings aside) names the fuzzed file.
        bool fileClean = false;
        /// No problem (warnings aside) anywhere: the assets are fit to play.
        bool playable = false;
    };

    /// `file` is the input's path in the folder ("levels/Levels.json"); the caller fills the rest
    /// of the folder through folder() before the first Load.
    AssetFuzzing(std::string_view purpose, std::string file);

    const FuzzFolder& folder() const { return _folder; }

    /// Small stand-ins, under the shipped names, for the shipped formations (a row of one bubble per
    /// colour identifier the real one uses, on a small source) or phases (one such inline formation
    /// with the phase's colours). Loading dozens of real files would take most of every run; the
    /// stand-ins keep what the other files ask of them: that the name exists, and its colours.
    void WriteStandInFormations() const;
    void WriteStandInPhases() const;

    /// Loads the folder with `data` as the fuzzed file. Fails the run when the loader throws, when a
    /// problem does not name a file of the folder or points at no place in the fuzzed file, and
    /// when a load without problems breaks one of the game's invariants (CheckPlayable).
    Result Load(const uint8_t* data, size_t size);

    /// What the game relies on in loaded assets: tuning in its ranges, colours named once, every
    /// level with phases that exist and few enough colours, every formation whole (source bubbles,
    /// no overlaps, every bubble hanging on its source) and inside its phase's building area.
    static void CheckPlayable(const GameAssets& assets);
    // The parts of CheckPlayable, for a target whose file is clean while another file (which uses
    // it) is not.
    static void CheckColours(const std::vector<BubbleColorAsset>& set);
    static void CheckPhase(const PhaseAsset& phase);
    /// The rules of one formation on its own, `where` naming it in the failure.
    static void CheckFormation(const FormationAsset& formation, const std::string& where);

private:
    FuzzFolder _folder;
    std::string _file;
};

/// Fails the run with `what` unless `condition` holds.
void FuzzCheck(bool condition, const std::string& what);
