#include "AssetFuzzing.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <map>
#include <set>

#include "data/AssetLoader.h"
#include "data/BubbleColorNames.h"
#include "data/PhaseAsset.h"
#include "platform/Log.h"

namespace {

using Json = nlohmann::json;

/// A round part of a placed formation, in double so the checks here do not share the loader's
/// float rounding.
struct Round {
    double x, y, radius;
};

// The order is relied on: coloured bubbles come first, at the same indices as in
// `formation.bubbles`, and source bubbles follow. CheckFormation tells the two apart by index
// alone. The star is left out because it takes no part in overlap or hanging tests.
std::vector<Round> Rounds(const FormationAsset& formation, glm::vec2 origin) {
    std::vector<Round> rounds;
    for (const FormationAsset::Bubble& bubble : formation.bubbles)
        rounds.push_back({double(origin.x) + bubble.position.x, double(origin.y) + bubble.position.y, 0.5});
    // A source bubble's offset is relative to the source, which is itself relative to the
    // formation, so three positions add up here against two for a coloured bubble.
    for (const FormationAsset::SourceBubble& bubble : formation.source.bubbles) {
        rounds.push_back({double(origin.x) + formation.source.position.x + bubble.offset.x,
                          double(origin.y) + formation.source.position.y + bubble.offset.y, bubble.radius});
    }
    return rounds;
}

double Distance(const Round& a, const Round& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The documented rules, with a little room either way so that a pair on the very edge of a rule,
// where float and double rounding disagree, is never called a fault.
constexpr double SLACK = 1e-4;
// Two bubbles of radius 0.5 count as overlapping below 1 - 0.001 - 0.0001 = 0.9989 between
// centres, so bubbles exactly 1 apart pass.
bool ClearlyOverlap(const Round& a, const Round& b) { return Distance(a, b) < a.radius + b.radius - 0.001 - SLACK; }
// Not symmetric: the 1.15 stretches `from` alone, so pass the bubble that needs support first. Two
// radius 0.5 bubbles touch up to 0.575 + 0.5 + 0.0001 = 1.0751 apart; a coloured bubble reaches a
// source bubble of radius 0.3 up to 0.8751.
bool MayTouch(const Round& from, const Round& to) {
    return Distance(from, to) < 1.15 * from.radius + to.radius + SLACK;
}

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Falls back to the number for an index outside the table, so building a failure message cannot
// itself read out of bounds.
std::string Name(int colour) {
    return colour >= 0 && colour < int(BUBBLE_COLOR_NAMES.size()) ? std::string(BUBBLE_COLOR_NAMES[size_t(colour)])
                                                                  : "colour " + std::to_string(colour);
}

// Fields with no upper limit need isfinite, since infinity would pass `>= 0`. A range closed at
// both ends already refuses infinity, and NaN fails any of these comparisons.
void CheckConfig(const ConfigData& config, const std::string& which) {
    const ConfigData::Fields& f = config.fields();
    FuzzCheck(std::isfinite(f.delayBetweenPhases) && f.delayBetweenPhases >= 0, which + ": delayBetweenPhases");
    FuzzCheck(std::isfinite(f.delayBetweenBubblePops) && f.delayBetweenBubblePops >= 0,
              which + ": delayBetweenBubblePops");
    FuzzCheck(std::isfinite(f.bubbleShootForce) && f.bubbleShootForce > 0, which + ": bubbleShootForce");
    FuzzCheck(f.bubbleQueueSize >= 1 && f.bubbleQueueSize <= 2, which + ": bubbleQueueSize");
    FuzzCheck(f.bombChance >= 0 && f.bombChance <= 1, which + ": bombChance");
    FuzzCheck(f.minBubblesForCollect >= 1 && f.minBubblesForCollect <= 10, which + ": minBubblesForCollect");
    FuzzCheck(std::isfinite(f.hintDelay) && f.hintDelay >= 0, which + ": hintDelay");
    FuzzCheck(f.changeBackgroundEvery >= 1, which + ": changeBackgroundEvery");
}

}  // namespace

void AssetFuzzing::CheckColours(const std::vector<BubbleColorAsset>& set) {
    FuzzCheck(!set.empty(), "a playable bubble set has at least one colour");
    std::set<std::string> names;
    for (const BubbleColorAsset& colour : set) {
        // insert reports false in `second` when the name is already there, which is how a
        // duplicate shows.
        FuzzCheck(names.insert(colour.name).second, "colour \"" + colour.name + "\" is in the set twice");
        FuzzCheck(colour.gloss >= 0 && colour.gloss <= 1, colour.name + ": gloss out of 0..1");
        const auto& p = colour.particles;
        FuzzCheck(p.count >= 1 && p.count <= 64, colour.name + ": particle count out of 1..64");
        for (const float v : {p.size, p.speed, p.lifetime})
            FuzzCheck(std::isfinite(v) && v > 0, colour.name + ": particle size, speed or lifetime not > 0");
        for (const engine::Color& c : {colour.color, colour.splatterColor, p.color})
            for (const float channel : {c.r, c.g, c.b, c.a})
                FuzzCheck(channel >= 0 && channel <= 1, colour.name + ": a colour channel out of 0..1");
    }
}

// Checks each formation on its own first, then its parts against the building area, then against
// the formations placed before it.
void AssetFuzzing::CheckPhase(const PhaseAsset& phase) {
    const std::string where = "phase \"" + phase.name + "\"";
    FuzzCheck(!phase.formations.empty(), where + " has no formation");
    std::vector<std::vector<Round>> placed;
    for (size_t i = 0; i < phase.formations.size(); ++i) {
        const PhaseAsset::Placement& placement = phase.formations[i];
        const std::string at = where + " formation " + std::to_string(i);
        FuzzCheck(Finite(placement.position), at + ": position not finite");
        AssetFuzzing::CheckFormation(placement.formation, at);
        std::vector<Round> rounds = Rounds(placement.formation, placement.position);
        // The star joins the list just for the area check, as a circle of half its size, and is
        // popped again before the overlap test.
        const FormationAsset::Star& star = placement.formation.source.star;
        Round starRound{double(placement.position.x) + placement.formation.source.position.x + star.offset.x,
                        double(placement.position.y) + placement.formation.source.position.y + star.offset.y,
                        star.size / 2.0};
        rounds.push_back(starRound);
        // Adds up to 0.0002 units of room at each edge, so a part resting exactly on the border
        // passes despite rounding.
        const double tolerance = 1e-4 + SLACK;
        for (const Round& r : rounds) {
            const bool inside = r.x - r.radius >= PhaseAsset::AREA_LEFT - tolerance &&
                                r.x + r.radius <= PhaseAsset::AREA_RIGHT + tolerance &&
                                r.y - r.radius >= PhaseAsset::AREA_BOTTOM - tolerance &&
                                r.y + r.radius <= PhaseAsset::AREA_TOP + tolerance;
            if (!inside)
                FuzzFailure(at + ": a part at (" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                            ") reaches outside the building area");
        }
        rounds.pop_back();  // stars may overlap other formations: only round parts collide
        // `placed` holds the earlier formations alone, so each pair is compared once and a
        // formation is not tested against itself. The failure names the later one first.
        for (size_t a = 0; a < placed.size(); ++a)
            for (const Round& mine : rounds)
                for (const Round& theirs : placed[a])
                    if (ClearlyOverlap(mine, theirs)) FuzzFailure(at + " overlaps formation " + std::to_string(a));
        placed.push_back(std::move(rounds));
    }
}

namespace {

/// The colour identifiers a level's formations use.
std::set<int> LevelColours(const GameAssets& assets, const LevelCatalogueAsset::Level& level) {
    std::set<int> colours;
    for (const std::string& name : level.phases) {
        const auto phase = assets.phases.find(name);
        // A missing phase adds no colours here; CheckCatalogue reports it separately.
        if (phase == assets.phases.end()) continue;
        for (const PhaseAsset::Placement& placement : phase->second.formations)
            for (const FormationAsset::Bubble& bubble : placement.formation.bubbles) colours.insert(bubble.colorIndex);
    }
    return colours;
}

void CheckCatalogue(const GameAssets& assets) {
    const LevelCatalogueAsset& catalogue = assets.levels;
    FuzzCheck(!catalogue.initialLevels.empty(), "a playable catalogue has at least one initial level");
    // Initial levels followed by the rotation, so index i is level i + 1. The pointers refer into
    // `catalogue`, which stays unchanged while they are used.
    std::vector<const LevelCatalogueAsset::Level*> levels;
    for (const auto& level : catalogue.initialLevels) levels.push_back(&level);
    for (const auto& level : catalogue.mainRotation) levels.push_back(&level);
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string where = "level " + std::to_string(i + 1);
        FuzzCheck(levels[i]->bubblesCount >= 1, where + " has no shots");
        FuzzCheck(!levels[i]->phases.empty(), where + " has no phases");
        for (const std::string& name : levels[i]->phases) {
            if (assets.phases.count(name) == 1) continue;
            // Made only on the way out, so its temporary strings cost nothing.
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
            FuzzFailure(where + " plays phase \"" + name + "\", which was not loaded");
        }
        // Counts distinct identifiers over all phases of the level together, not per phase.
        FuzzCheck(LevelColours(assets, *levels[i]).size() <= assets.bubbleSet.size(),
                  where + " uses more colour identifiers than the bubble set has colours");
    }
    std::set<uint32_t> forcedLevels;
    const size_t initial = catalogue.initialLevels.size(), rotation = catalogue.mainRotation.size();
    for (const LevelCatalogueAsset::Forced& forced : catalogue.forcedBubblesLevels) {
        const std::string where = "the forced order of level " + std::to_string(forced.levelToForce);
        // Level numbers start at 1 and the lookup below subtracts 1, so 0 has to be refused before
        // it.
        FuzzCheck(forced.levelToForce >= 1, where + ": level 0");
        FuzzCheck(forcedLevels.insert(forced.levelToForce).second, where + " is kept twice");
        FuzzCheck(!forced.colorIndices.empty(), where + " is empty");
        const LevelCatalogueAsset::Level* level = nullptr;
        // Past the end of the list the rotation repeats. With 3 initial levels and 4 in rotation,
        // level 9 gives (9 - 3 - 1) % 4 = 1, so levels[4], the second of the rotation. Without a
        // rotation there is no such level, `level` stays null and the colours are checked just for
        // being known.
        if (forced.levelToForce <= levels.size())
            level = levels[forced.levelToForce - 1];
        else if (rotation > 0)
            level = levels[initial + (forced.levelToForce - initial - 1) % rotation];
        const std::set<int> used = level ? LevelColours(assets, *level) : std::set<int>{};
        for (const int colour : forced.colorIndices) {
            FuzzCheck(colour >= 0 && colour < int(BUBBLE_COLOR_NAMES.size()), where + ": unknown colour index");
            if (level)
                FuzzCheck(used.count(colour) == 1, where + " hands out " + Name(colour) + ", which the level lacks");
        }
    }
}

void CheckSounds(const SoundsAsset& sounds) {
    for (const SoundAsset* sound :
         {&sounds.bubbleCollision, &sounds.bubbleStuck, &sounds.bubbleExplode, &sounds.sourceDestroy, &sounds.bombFuse,
          &sounds.bombCollision, &sounds.bombExplode, &sounds.projectileShot, &sounds.phaseStart, &sounds.win,
          &sounds.lose, &sounds.music})
        FuzzCheck(sound->volume >= 0 && sound->volume <= 2, "a sound's volume is out of 0..2");
}

const std::filesystem::path SHIPPED = std::filesystem::path(BUBBLES_SOURCE_DIR) / "assets";

/// The colour identifiers a formation's document uses, each once, in order of first use.
void AddColours(const Json& formation, std::vector<std::string>& colours) {
    // Anything without a bubble list contributes no colours. A bubble without a "color" counts as
    // "Red".
    if (!formation.is_object() || !formation.contains("bubbles")) return;
    for (const Json& bubble : formation["bubbles"]) {
        const std::string colour = bubble.value("color", "Red");
        if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
    }
}

/// A row of bubbles, one per colour, hanging on a small source left of the first.
Json StandIn(const std::vector<std::string>& colours) {
    // The colour's position in the list becomes its `q`, so the bubbles form one unbroken row and
    // each hangs on the one before it, back to the source.
    Json bubbles = Json::array();
    for (size_t i = 0; i < colours.size(); ++i) bubbles.push_back({{"q", i}, {"r", 0}, {"color", colours[i]}});
    // The extra brace level around the radius makes "bubbles" an array holding one object; with
    // one level fewer it would become an object.
    return {{"bubbles", bubbles},
            {"source", {{"x", -1}, {"y", 0}, {"bubbles", {{{"radius", 0.5}}}}, {"star", {{"size", 0.8}}}}}};
}

std::map<std::string, std::vector<std::string>> ShippedFormationColours() {
    // Keyed by file name without extension, the name phases refer to. Indexing creates the entry
    // even for a formation without bubbles, so a later `at` still finds it.
    std::map<std::string, std::vector<std::string>> colours;
    for (const auto& entry : std::filesystem::directory_iterator(SHIPPED / "formations"))
        AddColours(Json::parse(FuzzFolder::Read(entry.path())), colours[entry.path().stem().string()]);
    return colours;
}

/// Whether `pointer` names a place in `document`.
bool Resolves(const Json& document, const std::string& pointer) {
    // A malformed pointer makes the json_pointer constructor throw, which counts as not resolving.
    // The empty pointer names the whole document and resolves.
    try {
        return document.contains(Json::json_pointer(pointer));
    } catch (const Json::exception&) {
        return false;
    }
}

}  // namespace

void FuzzCheck(bool condition, const std::string& what) {
    // Callers build `what` before the call even when the condition holds, so the inner loops over
    // parts test first and call FuzzFailure directly.
    if (!condition) FuzzFailure(what);
}

AssetFuzzing::AssetFuzzing(std::string_view purpose, std::string file) : _folder(purpose), _file(std::move(file)) {
    // A load reports through its problem list; the log would only drown the fuzzer's own output.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

void AssetFuzzing::WriteStandInFormations() const {
    for (const auto& [name, colours] : ShippedFormationColours())
        _folder.Write("formations/" + name + ".json", StandIn(colours).dump());
}

void AssetFuzzing::WriteStandInPhases() const {
    const auto formations = ShippedFormationColours();
    for (const auto& entry : std::filesystem::directory_iterator(SHIPPED / "phases")) {
        std::vector<std::string> colours;
        const Json real = Json::parse(FuzzFolder::Read(entry.path()));
        for (const Json& placement : real["formations"]) {
            if (placement.contains("inline")) AddColours(placement["inline"], colours);
            if (!placement.contains("formation")) continue;
            // `at` throws if a shipped phase names a formation with no shipped file, rather than
            // quietly dropping its colours.
            for (const std::string& colour : formations.at(placement["formation"].get<std::string>()))
                if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
        }
        const Json phase = {{"formations", {{{"inline", StandIn(colours)}}}}};
        _folder.Write("phases/" + entry.path().filename().string(), phase.dump());
    }
}

AssetFuzzing::Result AssetFuzzing::Load(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Replaces the previous input, so one object can serve many runs while the rest of the folder
    // stays as it was.
    _folder.Write(_file, input);
    Result result;
    try {
        // Bad input has to come back as entries in the problem list; an exception of any type
        // fails the run.
        result.problems = AssetLoader::Load(_folder.path().string(), result.assets);
    } catch (const std::exception& e) {
        FuzzFailure(std::string("the asset loader threw instead of listing a problem: ") + e.what());
    } catch (...) {
        FuzzFailure("the asset loader threw something that is not a std::exception");
    }

    // The mark is skipped for this separate parse alone; the file on disk keeps the input's exact
    // bytes.
    std::string_view text = input;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // A parse error leaves `document` empty, which the check after the problem loop relies on.
    try {
        result.document = Json::parse(text);
    } catch (const Json::exception&) {
    }

    // The trailing slash keeps a sibling folder whose name merely begins the same from matching
    // the prefix test.
    const std::string folder = _folder.path().string() + "/";
    const std::string fuzzed = folder + _file;
    result.fileClean = true;
    for (const AssetProblem& problem : result.problems) {
        const std::string line = problem.ToString();
        FuzzCheck(problem.file.starts_with(folder) && problem.file.size() > folder.size(),
                  "a problem names no file of the folder: " + line);
        FuzzCheck(!problem.message.empty(), "a problem says nothing: " + line);
        FuzzCheck(problem.pointer.empty() || problem.pointer.front() == '/',
                  "a problem's pointer is malformed: " + line);
        // `document` is the fuzzed file, so a pointer into another file cannot be resolved against
        // it.
        if (problem.file != fuzzed) continue;
        if (!problem.warning) result.fileClean = false;
        if (result.document)
            FuzzCheck(Resolves(*result.document, problem.pointer), "a problem points at no place in the file: " + line);
    }
    result.playable = AssetLoader::ErrorCount(result.problems) == 0;
    // Input that does not parse must have produced at least one error, not just a warning, against
    // the fuzzed file.
    FuzzCheck(!result.fileClean || result.document, "a file that is not JSON loaded without a problem");
    if (result.playable) CheckPlayable(result.assets);
    return result;
}

void AssetFuzzing::CheckFormation(const FormationAsset& formation, const std::string& where) {
    FuzzCheck(!formation.source.bubbles.empty(), where + ": a source without bubbles");
    FuzzCheck(Finite(formation.source.position) && Finite(formation.source.star.offset), where + ": source not finite");
    const float star = formation.source.star.size;
    FuzzCheck(std::isfinite(star) && star > 0, where + ": star size not > 0");
    for (const FormationAsset::Bubble& bubble : formation.bubbles) {
        if (!Finite(bubble.position)) FuzzFailure(where + ": a bubble's position is not finite");
        if (bubble.colorIndex < 0 || bubble.colorIndex >= int(BUBBLE_COLOR_NAMES.size()))
            FuzzFailure(where + ": a bubble of an unknown colour (" + std::to_string(bubble.colorIndex) + ")");
    }
    for (const FormationAsset::SourceBubble& bubble : formation.source.bubbles) {
        if (!Finite(bubble.offset)) FuzzFailure(where + ": a source bubble's position is not finite");
        // Written as a negated whole so that NaN, which fails every comparison, is reported too.
        if (!(std::isfinite(bubble.radius) && bubble.radius > 0))
            FuzzFailure(where + ": a source bubble's radius is not > 0");
    }
    FuzzCheck(std::isfinite(formation.body.angularDamping) && formation.body.angularDamping >= 0,
              where + ": angular damping below 0");

    // Overlap and hanging depend on distances alone, so the formation can be checked at the origin
    // wherever a phase places it.
    const std::vector<Round> rounds = Rounds(formation, {0.0f, 0.0f});
    const size_t bubbles = formation.bubbles.size();
    // Visits each pair with at least one coloured bubble once. With 2 bubbles and 2 source
    // bubbles, the pair (2, 3) is skipped, so source bubbles may overlap each other.
    for (size_t j = 1; j < rounds.size(); ++j)
        for (size_t i = 0; i < std::min(j, bubbles); ++i)
            if (ClearlyOverlap(rounds[i], rounds[j]))
                FuzzFailure(where + ": part " + std::to_string(j) + " overlaps bubble " + std::to_string(i));

    // Out from the source bubbles, one ring of touching bubbles at a time.
    std::vector<bool> hangs(bubbles, false);
    // Repeats until a pass adds nothing, as a bubble may depend on one later in the list. Take
    // bubbles at x = 0 and 1 and a source bubble of radius 0.5 at 2: the first pass hangs the
    // second bubble, the next one the first, and the third changes nothing and ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < bubbles; ++i) {
            if (hangs[i]) continue;
            // Indices from `bubbles` up are source bubbles and support others outright; a coloured
            // bubble supports others once it hangs itself. A group touching only among its own
            // members therefore stays unsupported.
            for (size_t j = 0; j < rounds.size() && !hangs[i]; ++j)
                hangs[i] = (j >= bubbles || hangs[j]) && j != i && MayTouch(rounds[i], rounds[j]);
            grew = grew || hangs[i];
        }
    }
    for (size_t i = 0; i < bubbles; ++i)
        if (!hangs[i]) FuzzFailure(where + ": bubble " + std::to_string(i) + " does not hang on the source");
}

void AssetFuzzing::CheckPlayable(const GameAssets& assets) {
    CheckConfig(assets.config, "Config.json");
    CheckConfig(assets.tutorialConfig, "TutorialConfig.json");
    AssetFuzzing::CheckColours(assets.bubbleSet);
    for (const auto& [name, phase] : assets.phases) {
        // Levels look phases up by map key while failures quote `phase.name`, so the two have to
        // agree.
        FuzzCheck(name == phase.name, "phase \"" + phase.name + "\" is filed as \"" + name + "\"");
        CheckPhase(phase);
    }
    CheckCatalogue(assets);
    CheckSounds(assets.sounds);
}
