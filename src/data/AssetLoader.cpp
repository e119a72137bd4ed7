/*
 * Reads a folder of JSON assets into a GameAssets and gathers what is wrong as a list of problems,
 * going on after a bad file so that one pass covers the others too. A Loading object lives for one
 * call and walks the files in dependency order: configs, bubble set, formations, phases, levels,
 * sounds. Later steps look up what earlier ones left in its members: placements copy formations,
 * levels take the colours of their phases, and forced orders are held against the levels. Each
 * file has its own AssetJsonReader, and its reading runs inside Guarded, so running out of memory
 * is reported against that file. Files staged by the caller take the place of those on disk when
 * documents are opened.
 */
#include "data/AssetLoader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "data/AssetJsonReader.h"
#include "data/BubbleColorNames.h"
#include "data/BubbleSymbol.h"
#include "data/FormationGeometry.h"
#include "platform/storage/AssetFolder.h"

namespace {

using Json = nlohmann::json;
using Document = AssetJsonReader::Document;
using Fields = AssetJsonReader::Fields;
using FloatRange = AssetJsonReader::FloatRange;
using UnsignedRange = AssetJsonReader::UnsignedRange;
using Circle = FormationGeometry::Circle;

constexpr AssetJsonReader::Presence REQUIRED = AssetJsonReader::Presence::Required;
// The upper end for ranges written as {1, UNSIGNED_MAX}, which rule out zero and nothing else.
constexpr uint32_t UNSIGNED_MAX = UnsignedRange{}.max;
// The order matters: ReadFormation takes the index of the name found here, reading 0 as Pinned and
// anything else as Fixed.
constexpr std::array<std::string_view, 2> BODY_TYPES = {"pinned", "fixed"};
// Shared by Guarded, for a whole file, and ReadClip, for a single clip.
constexpr const char* OUT_OF_MEMORY = "not enough memory to load it";
// Lattice rows meant to end on the area's edge land there only within float rounding.
constexpr float AREA_TOLERANCE = 1e-4f;

/// A sound of audio/Sounds.json: its key there and where it goes.
struct SoundKey {
    // Serves both as the field name looked up in the file and, through SOUND_NAMES, as an entry of
    // the list of known fields.
    std::string_view name;
    SoundAsset SoundsAsset::*field;
};
// ReadSounds walks this table, so a new sound needs a row here and a larger array size; the list
// of accepted field names follows by itself.
constexpr std::array<SoundKey, 12> SOUND_KEYS = {{
    {"bubbleCollision", &SoundsAsset::bubbleCollision},
    {"bubbleStuck", &SoundsAsset::bubbleStuck},
    {"bubbleExplode", &SoundsAsset::bubbleExplode},
    {"sourceDestroy", &SoundsAsset::sourceDestroy},
    {"bombFuse", &SoundsAsset::bombFuse},
    {"bombCollision", &SoundsAsset::bombCollision},
    {"bombExplode", &SoundsAsset::bombExplode},
    {"projectileShot", &SoundsAsset::projectileShot},
    {"phaseStart", &SoundsAsset::phaseStart},
    {"win", &SoundsAsset::win},
    {"lose", &SoundsAsset::lose},
    {"music", &SoundsAsset::music},
}};
// Built from SOUND_KEYS at compile time, so the names the file may contain cannot drift from the
// names that are read.
constexpr std::array<std::string_view, SOUND_KEYS.size()> SOUND_NAMES = [] {
    std::array<std::string_view, SOUND_KEYS.size()> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = SOUND_KEYS[i].name;
    return names;
}();

/// A length or coordinate in a message: at most three decimals, no trailing zeros. A float's exact
/// decimal expansion is noise past its seventh digit (1e30 would show as 31 digits), so from a million
/// on it is the shortest text that reads back as the same float ("1e+30").
std::string Short(float value) {
    // Ample for both branches: below a million, "%.3f" writes at most 12 characters, as in
    // "-999999.938".
    char text[64];
    // The test is negated so that NaN, for which every comparison is false, also takes this branch
    // instead of the fixed-point one.
    if (!(std::fabs(value) < 1e6f)) {
        const auto written = std::to_chars(text, text + sizeof text, value);
        // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
        return std::string(text, written.ptr);
    }
    // 1.5 becomes "1.500" and then "1.5". 200 becomes "200.000"; the loop below stops at the
    // point, so the zeros of 200 itself survive and "200." then loses its point.
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    std::string result = text;
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
    // A tiny negative such as -0.0001 prints as "-0.000" and is stripped to "-0", which would look
    // odd in a message.
    return result == "-0" ? "0" : result;
}

std::string At(glm::vec2 point) { return "(" + Short(point.x) + ", " + Short(point.y) + ")"; }

// The indices must lie inside BUBBLE_COLOR_NAMES; those stored by this loader come from Choice
// over that same list. The set keeps them sorted and without repeats.
std::string ColourList(const std::set<int>& colours) {
    if (colours.empty()) return "none";
    std::vector<std::string_view> names;
    names.reserve(colours.size());
    for (const int colour : colours) names.push_back(BUBBLE_COLOR_NAMES[static_cast<size_t>(colour)]);
    return AssetJsonReader::QuotedList(names);
}

/// The pointer of a formation's i-th round part (bubbles first, then source bubbles), relative to
/// the formation's own root.
std::string PartPointer(const FormationAsset& formation, size_t index) {
    // With 3 bubbles, index 2 gives "/bubbles/2" and index 4 gives "/source/bubbles/1".
    const size_t bubbles = formation.bubbles.size();
    return index < bubbles ? "/bubbles/" + std::to_string(index) : "/source/bubbles/" + std::to_string(index - bubbles);
}

/// Overlapping parts (source bubbles may overlap each other: a source can be built of several) and
/// bubbles that do not hang on the source. Each part names the first earlier bubble it overlaps, so a
/// pile of bubbles in one spot is one line a bubble, not one a pair.
void CheckFormation(AssetJsonReader& reader, const FormationAsset& formation, const std::string& pointer) {
    // PartPointer is given indices into this list, so the circles must come in its order: bubbles
    // first, source bubbles after them.
    const std::vector<Circle> circles = FormationGeometry::Circles(formation);
    const size_t bubbles = formation.bubbles.size();
    for (size_t j = 1; j < circles.size(); ++j) {
        // The earlier part is always a bubble, which is how two source bubbles are never compared.
        // With 2 bubbles and 2 source bubbles, j = 3 is tested against 0 and 1 but not against 2.
        for (size_t i = 0; i < std::min(j, bubbles); ++i) {
            if (!FormationGeometry::Overlap(circles[i], circles[j])) continue;
            reader.Report(pointer + PartPointer(formation, j),
                          "overlaps " + pointer + PartPointer(formation, i) + " (centres " +
                              Short(glm::length(circles[j].centre - circles[i].centre)) + " apart, at least " +
                              Short(circles[i].radius + circles[j].radius) + " needed)");
            // Three bubbles in one spot give two lines, 1 against 0 and 2 against 0; the pair 2
            // and 1 is not mentioned.
            break;
        }
    }
    const std::vector<bool> connected = FormationGeometry::Connected(formation);
    for (size_t i = 0; i < bubbles; ++i) {
        if (connected[i]) continue;
        reader.Report(pointer + PartPointer(formation, i),
                      "not connected to the source: no chain of touching bubbles leads from it to a source bubble");
    }
}

/// One pass over an asset folder; the phases and formations read so far are kept for the files
/// that refer to them.
class Loading {
public:
    // Both references are kept, so the problem list and the staged files must outlive this object.
    // An empty folder means the current one, and trailing slashes go ("assets//" becomes "assets")
    // because Path adds its own; the size test keeps "/" from becoming empty.
    Loading(const std::string& folder, std::vector<AssetProblem>& problems, const AssetLoader::StagedFiles& staged)
        : _problems(problems), _staged(staged) {
        _folder = folder.empty() ? "." : folder;
        while (_folder.size() > 1 && _folder.back() == '/') _folder.pop_back();
    }

    // The order of the calls is part of the contract. LoadPhases looks formations up in
    // _formations, and LoadLevels needs both _phases and _bubbleSetSize; run earlier, they would
    // report existing files as not found or skip the colour count.
    void Run(GameAssets& out) {
        // Stopping here gives one clear problem instead of one for each file that cannot be
        // opened.
        if (!engine::AssetFolder::IsFolder(_folder)) {
            _problems.push_back({_folder, "", "not a folder"});
            return;
        }
        // A config with any error comes back empty, so the value already in `out` stays as it was.
        if (auto fields = LoadConfig("config/Config.json")) out.config = ConfigData(*fields);
        if (auto fields = LoadConfig("config/TutorialConfig.json")) out.tutorialConfig = ConfigData(*fields);
        LoadBubbleSet(out.bubbleSet);
        LoadFormations();
        LoadPhases(out.phases);
        LoadLevels(out.levels);
        LoadSounds(out.sounds);
    }

private:
    // What a level needs to know of a phase. LoadPhases makes an entry for a broken file too,
    // which lets ReadLevel tell a phase that failed to read from one that does not exist.
    struct Phase {
        bool complete = false;  // every placement read, so `colours` is the whole truth
        // Indices into BUBBLE_COLOR_NAMES, gathered from the bubbles of the placements that were
        // kept.
        std::set<int> colours;
    };
    /// One placement of a phase, for the checks between placements.
    struct Placed {
        // The JSON pointer of the placement in its phase file, such as "/formations/1".
        std::string pointer;
        std::string label;  // `formation "ring"` or `the inline formation`
    };
    /// A level of the catalogue, for the checks of the forced orders.
    struct Record {
        // Counted from 1 across the initial levels and then the rotation, so the record of level n
        // sits at index n - 1.
        size_t number = 0;
        // True when the phase list was read and each phase named in it was found and is itself
        // complete. Only then does a colour absent from `colours` prove that the level lacks it.
        bool complete = false;
        std::set<int> colours;
    };

    std::string Path(const std::string& relative) const { return _folder + "/" + relative; }

    /// The names in `kind`'s folder ("formations"), with the staged files in place.
    std::vector<std::string> ListJson(const std::string& kind) const {
        // A set, so that a staged file which is also on disk is listed once, and so that files are
        // read, and problems listed, in sorted order.
        std::set<std::string> names;
        for (std::string& name : engine::AssetFolder::ListJson(Path(kind))) names.insert(std::move(name));
        const std::string prefix = kind + "/";
        const std::string suffix = ".json";
        for (const auto& [relative, text] : _staged) {
            // The length test comes first: it demands at least one character of name and keeps the
            // subtractions below from wrapping around.
            if (relative.size() <= prefix.size() + suffix.size() || relative.compare(0, prefix.size(), prefix) != 0 ||
                relative.compare(relative.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            // "formations/ring.json" has 20 characters; without the 11 of the prefix and the 5 of
            // the suffix, the 4 of "ring" remain.
            const std::string name = relative.substr(prefix.size(), relative.size() - prefix.size() - suffix.size());
            if (text) {
                names.insert(name);
            } else {
                // A staged entry without text stands for a removed file, so the name goes even
                // when the folder on disk still has it.
                names.erase(name);
            }
        }
        return {names.begin(), names.end()};
    }

    /// Runs `read` over the file of `reader`: running out of memory there is a problem of that file,
    /// reported with its name, instead of a bare std::bad_alloc that names nothing. What `read` filled
    /// in before it ran out stays, but the error keeps the game from playing it.
    template <class Read>
    static void Guarded(AssetJsonReader& reader, Read&& read) {
        // By the time a handler runs, unwinding has destroyed the locals of `read`, the parsed
        // document among them, which gives memory back before the message is built.
        try {
            read();
        } catch (const std::bad_alloc&) {
            // The empty pointer stands for the document as a whole.
            reader.Report("", OUT_OF_MEMORY);
        } catch (const std::length_error&) {
            // Strings and vectors throw length_error when asked for more than they can ever hold.
            // It does not derive from bad_alloc, hence a handler of its own.
            reader.Report("", OUT_OF_MEMORY);
        }
    }

    /// The file's document, or nothing after reporting why not: it is missing, not a regular file,
    /// larger than `maxBytes` (the cap of its kind) or not JSON the game takes.
    std::optional<Document> Open(AssetJsonReader& reader, const std::string& relative, size_t maxBytes) {
        // Each branch below fills exactly one of the two, `text` on success or `error` on failure,
        // with ReadText writing the error for files on disk.
        std::string error;
        std::optional<std::string> text;
        // A staged entry decides on its own: once one exists for this path, the disk is not
        // consulted, not even when the entry has no text.
        if (const auto staged = _staged.find(relative); staged == _staged.end()) {
            text = engine::AssetFolder::ReadText(Path(relative), maxBytes, &error);
        } else if (!staged->second) {
            error = "file not found";
        } else if (staged->second->size() > maxBytes) {
            // The same cap holds for staged text as for files on disk, so staging is no way round
            // the limit of a kind.
            error = "too large: " + std::to_string(staged->second->size()) + " bytes, more than the " +
                    engine::AssetFolder::DescribeSize(maxBytes) + " a file of this kind may hold";
        } else {
            text = staged->second;
        }
        if (!text) {
            reader.Report("", error);
            return std::nullopt;
        }
        // `text` dies on return, but the parsed values own their strings, so the document does not
        // depend on it.
        return reader.Parse(*text);
    }

    // The result is assigned inside the guarded call, so it stays empty when memory runs out
    // halfway.
    std::optional<ConfigData::Fields> LoadConfig(const std::string& relative) {
        AssetJsonReader reader(Path(relative), _problems);
        std::optional<ConfigData::Fields> config;
        Guarded(reader, [&] { config = ReadConfig(reader, relative); });
        return config;
    }

    // Both config files go through here and accept the same fields. A field left out keeps the
    // default of ConfigData::Fields.
    std::optional<ConfigData::Fields> ReadConfig(AssetJsonReader& reader, const std::string& relative) {
        const std::optional<Document> document = Open(reader, relative, AssetLoader::MAX_CONFIG_BYTES);
        if (!document) return std::nullopt;
        // `f` points into the document, so `document` has to stay alive for as long as fields are
        // read. A field outside this list is an error, so a new setting must be added here as well
        // as read below.
        Fields f(reader, document->get(), "",
                 {"currencyPerBubble", "currencyPerSource", "currencyPerShotLeft", "delayBetweenPhases",
                  "delayBetweenBubblePops", "bubbleShootForce", "bubbleQueueSize", "bombChance", "buyExtraBubblesPrice",
                  "buyExtraBubblesAmount", "minBubblesForCollect", "hintDelay", "changeBackgroundEvery"});
        ConfigData::Fields config;
        f.Unsigned("currencyPerBubble", config.currencyPerBubble);
        f.Unsigned("currencyPerSource", config.currencyPerSource);
        f.Unsigned("currencyPerShotLeft", config.currencyPerShotLeft);
        f.Float("delayBetweenPhases", config.delayBetweenPhases, FloatRange::AtLeast(0));
        f.Float("delayBetweenBubblePops", config.delayBetweenBubblePops, FloatRange::AtLeast(0));
        f.Float("bubbleShootForce", config.bubbleShootForce, FloatRange::Above(0));
        f.Unsigned("bubbleQueueSize", config.bubbleQueueSize, {1, 2});
        f.Float("bombChance", config.bombChance, FloatRange::Between(0, 1));
        f.Unsigned("buyExtraBubblesPrice", config.buyExtraBubblesPrice);
        f.Unsigned("buyExtraBubblesAmount", config.buyExtraBubblesAmount);
        f.Unsigned("minBubblesForCollect", config.minBubblesForCollect, {1, 10});
        f.Float("hintDelay", config.hintDelay, FloatRange::AtLeast(0));
        // The reader writes 32-bit values but the setting holds 16 bits. Reading into a wider
        // local with a cap of 65535 makes the cast below lossless: 65536 is reported, not turned
        // into 0.
        uint32_t changeBackgroundEvery = config.changeBackgroundEvery;
        if (f.Unsigned("changeBackgroundEvery", changeBackgroundEvery, {1, 65535}))
            config.changeBackgroundEvery = static_cast<uint16_t>(changeBackgroundEvery);
        // The reader was made for this one file, so its count covers the whole config. Unknown
        // fields count as errors too; warnings do not.
        if (reader.errorCount() > 0) return std::nullopt;
        return config;
    }

    void LoadBubbleSet(std::vector<BubbleColorAsset>& out) {
        const std::string relative = "bubbles/BubbleSet.json";
        AssetJsonReader reader(Path(relative), _problems);
        Guarded(reader, [&] { ReadBubbleSet(reader, relative, out); });
    }

    // Adds one entry to `out` for each listed colour, even a faulty one, so positions there match
    // positions in the file.
    void ReadBubbleSet(AssetJsonReader& reader, const std::string& relative, std::vector<BubbleColorAsset>& out) {
        const std::optional<Document> document = Open(reader, relative, AssetLoader::MAX_BUBBLE_SET_BYTES);
        if (!document) return;
        Fields root(reader, document->get(), "", {"bubbles"});
        const Json* list = root.Array("bubbles", 1, "colour", REQUIRED);
        if (!list) return;
        // Set as soon as the list is known and whether or not its entries are good, because
        // ReadLevel compares only the number of colours.
        _bubbleSetSize = list->size();
        // Both maps go from a value to the pointer of the entry that had it first. Since emplace
        // never overwrites, a third duplicate still refers back to the first.
        std::map<std::string, std::string> firstWithName;
        std::map<int, std::string> firstWithSymbol;
        for (size_t i = 0; i < list->size(); ++i) {
            Fields entry(reader, &(*list)[i], AssetJsonReader::Child("/bubbles", i),
                         {"name", "color", "gloss", "splatterColor", "symbol", "particles"});
            BubbleColorAsset colour;
            if (entry.String("name", colour.name, REQUIRED) && entry.Has("name")) {
                const auto [first, inserted] = firstWithName.emplace(colour.name, entry.pointer());
                if (!inserted) {
                    reader.Report(entry.PointerOf("name"),
                                  "colour \"" + colour.name + "\" is listed twice (first at " + first->second + ")");
                }
            }
            entry.Colour("color", colour.color, REQUIRED);
            entry.Float("gloss", colour.gloss, FloatRange::Between(0, 1));
            entry.Colour("splatterColor", colour.splatterColor);
            // The default follows from the position in the list, so it must be in place before
            // Choice, which leaves it alone when the field is absent.
            int symbol = static_cast<int>(BubbleSymbolAt(i));
            // Choice also returns true for a field that was left out, so a default symbol takes
            // part in the duplicate check. valid() keeps an element that is not an object from
            // claiming a symbol.
            if (entry.Choice("symbol", symbol, BUBBLE_SYMBOL_NAMES) && entry.valid()) {
                colour.symbol = static_cast<BubbleSymbol>(symbol);
                // A set of more than seven colours cannot give each its own: a warning, not a fault.
                const auto [first, inserted] = firstWithSymbol.emplace(symbol, entry.pointer());
                if (!inserted)
                    reader.Warn(entry.Has("symbol") ? entry.PointerOf("symbol") : entry.pointer(),
                                "symbol \"" + std::string(BUBBLE_SYMBOL_NAMES[static_cast<size_t>(symbol)]) +
                                    "\" is also the symbol of the colour at " + first->second +
                                    ": with symbols on, the two look alike");
            }
            // Particles take the bubble's colour unless they name their own, so this copy has to
            // come after "color" is read and before the particles' "color".
            colour.particles.color = colour.color;
            // When "particles" is left out this is an invalid Fields, whose optional reads change
            // nothing, so the defaults stand without a separate branch.
            Fields particles = entry.Object("particles", {"count", "color", "size", "speed", "lifetime"});
            particles.Unsigned("count", colour.particles.count, {1, 64});
            particles.Colour("color", colour.particles.color);
            particles.Float("size", colour.particles.size, FloatRange::Above(0));
            particles.Float("speed", colour.particles.speed, FloatRange::Above(0));
            particles.Float("lifetime", colour.particles.lifetime, FloatRange::Above(0));
            out.push_back(colour);
        }
    }

    // Returns a bubble only when its colour and both its coordinates were read. It takes its
    // position either from lattice steps or from free coordinates, and the two may not be mixed.
    std::optional<FormationAsset::Bubble> ReadBubble(AssetJsonReader& reader, const Json& value,
                                                     const std::string& pointer) {
        Fields f(reader, &value, pointer, {"q", "r", "x", "y", "color"});
        if (!f.valid()) return std::nullopt;
        FormationAsset::Bubble bubble;
        // Here and below the read comes before "&& ok", so that one bad field does not stop the
        // next from being read and reported.
        bool ok = f.Choice("color", bubble.colorIndex, BUBBLE_COLOR_NAMES, REQUIRED);
        // One field of a pair is enough to choose the form. {"q": 3} counts as a lattice position,
        // and the missing "r" is then reported by the required read below.
        const bool lattice = f.Has("q") || f.Has("r");
        const bool free = f.Has("x") || f.Has("y");
        if (lattice && free) {
            reader.Report(pointer, "give either q, r (on the lattice) or x, y, not both");
            return std::nullopt;
        }
        if (!lattice && !free) {
            reader.Report(pointer, "missing position: give q, r (on the lattice) or x, y");
            return std::nullopt;
        }
        if (lattice) {
            int q = 0, r = 0;
            ok = f.Integer("q", q, REQUIRED) && ok;
            ok = f.Integer("r", r, REQUIRED) && ok;
            // Computed even when q or r failed to read; the result is then dropped with the bubble
            // at the check of `ok`.
            bubble.position = glm::vec2(FormationGeometry::LatticePosition(q, r));
        } else {
            ok = f.Float("x", bubble.position.x, {}, REQUIRED) && ok;
            ok = f.Float("y", bubble.position.y, {}, REQUIRED) && ok;
        }
        if (!ok) return std::nullopt;
        return bubble;
    }

    /// A formation file's document or an inline formation at `pointer`. Nothing when it could not be
    /// read; a formation that reads but breaks a rule between its parts is returned, reported.
    std::optional<FormationAsset> ReadFormation(AssetJsonReader& reader, const Json* value, const std::string& pointer,
                                                std::string name) {
        // An inline formation shares its reader with the rest of the phase file, which may have
        // errors already. Comparing counts, not testing for zero, limits the verdict to this
        // formation.
        const size_t errorsBefore = reader.errorCount();
        Fields root(reader, value, pointer, {"body", "bubbles", "source"});
        if (!root.valid()) return std::nullopt;
        FormationAsset formation;
        formation.name = std::move(name);

        Fields body = root.Object("body", {"type", "angularDamping"});
        int type = 0;
        // Choice returns true for an absent field and leaves `type` at 0, so a formation that says
        // nothing of its body is Pinned.
        if (body.Choice("type", type, BODY_TYPES))
            formation.body.type = type == 0 ? FormationAsset::BodyType::Pinned : FormationAsset::BodyType::Fixed;
        body.Float("angularDamping", formation.body.angularDamping, FloatRange::AtLeast(0));

        const Json* bubbles = root.Array("bubbles");
        // Checked before any bubble is read, since CheckFormation compares bubbles in pairs and
        // its cost grows with the square of their number.
        if (bubbles && bubbles->size() > AssetLoader::MAX_FORMATION_BUBBLES) {
            reader.Report(root.PointerOf("bubbles"), "expected at most " +
                                                         std::to_string(AssetLoader::MAX_FORMATION_BUBBLES) +
                                                         " bubbles, found " + std::to_string(bubbles->size()) +
                                                         " (a phase's building area holds about 200)");
            // Skips the reading loop only. The rest of the formation is still read for its own
            // problems, and the error just reported makes the result empty at the end.
            bubbles = nullptr;
        }
        if (const Json* list = bubbles) {
            for (size_t i = 0; i < list->size(); ++i) {
                const auto bubble =
                    ReadBubble(reader, (*list)[i], AssetJsonReader::Child(root.PointerOf("bubbles"), i));
                // Leaving out a bad bubble shifts those after it, but its error also ends this
                // method before CheckFormation. Whenever that check runs, indices in the formation
                // therefore equal those in the file, and PartPointer points at the right element.
                if (bubble) formation.bubbles.push_back(*bubble);
            }
        }

        Fields source = root.Object("source", {"x", "y", "bubbles", "star"}, REQUIRED);
        source.Float("x", formation.source.position.x);
        source.Float("y", formation.source.position.y);
        // At least one source bubble is demanded because the connection check in CheckFormation
        // looks for a chain leading to one.
        const Json* sourceBubbles = source.Array("bubbles", 1, "source bubble", REQUIRED);
        if (sourceBubbles && sourceBubbles->size() > AssetLoader::MAX_SOURCE_BUBBLES) {
            reader.Report(source.PointerOf("bubbles"),
                          "expected at most " + std::to_string(AssetLoader::MAX_SOURCE_BUBBLES) +
                              " source bubbles, found " + std::to_string(sourceBubbles->size()));
            sourceBubbles = nullptr;
        }
        if (const Json* list = sourceBubbles) {
            for (size_t i = 0; i < list->size(); ++i) {
                Fields f(reader, &(*list)[i], AssetJsonReader::Child(source.PointerOf("bubbles"), i),
                         {"x", "y", "radius"});
                FormationAsset::SourceBubble bubble;
                f.Float("x", bubble.offset.x);
                f.Float("y", bubble.offset.y);
                f.Float("radius", bubble.radius, FloatRange::Above(0));
                formation.source.bubbles.push_back(bubble);
            }
        }
        Fields star = source.Object("star", {"x", "y", "size"}, REQUIRED);
        star.Float("x", formation.source.star.offset.x);
        star.Float("y", formation.source.star.offset.y);
        star.Float("size", formation.source.star.size, FloatRange::Above(0));

        // Geometry of half-read parts would only repeat the problems above in other words.
        if (reader.errorCount() != errorsBefore) return std::nullopt;
        // Errors found from here on do not empty the result: the formation was read whole, so
        // phases can still use it for their own checks.
        CheckFormation(reader, formation, pointer);
        return formation;
    }

    void LoadFormations() {
        for (const std::string& name : ListJson("formations")) {
            const std::string relative = "formations/" + name + ".json";
            AssetJsonReader reader(Path(relative), _problems);
            // The entry is made before reading, so a file that fails leaves an empty optional
            // behind. ReadPlacement then knows that the file exists and does not report it as not
            // found.
            std::optional<FormationAsset>& formation = _formations[name];
            Guarded(reader, [&] {
                const std::optional<Document> document = Open(reader, relative, AssetLoader::MAX_FORMATION_BYTES);
                if (document) formation = ReadFormation(reader, document->get(), "", name);
            });
        }
    }

    // Yields the placement with its own copy of the formation, and sets `label` for later messages
    // on the way. Nothing comes back when the formation or a coordinate could not be read.
    std::optional<PhaseAsset::Placement> ReadPlacement(AssetJsonReader& reader, const Json& value,
                                                       const std::string& pointer, const std::string& phase,
                                                       size_t index, std::string& label) {
        Fields f(reader, &value, pointer, {"formation", "inline", "x", "y"});
        if (!f.valid()) return std::nullopt;
        PhaseAsset::Placement placement;
        bool ok = f.Float("x", placement.position.x);
        ok = f.Float("y", placement.position.y) && ok;
        const bool byFile = f.Has("formation");
        const bool written = f.Has("inline");
        // Equal flags mean both fields were given or neither was; the message then tells the two
        // cases apart.
        if (byFile == written) {
            reader.Report(pointer, byFile ? "give either \"formation\" or \"inline\", not both"
                                          : "missing the formation: give \"formation\" (a file name) or "
                                            "\"inline\" (a formation written out)");
            return std::nullopt;
        }
        if (byFile) {
            std::string name;
            // `name` is only filled when the field is a string; looking it up otherwise would
            // report a formation with an empty name on top of the type error.
            if (!f.String("formation", name)) return std::nullopt;
            const auto it = _formations.find(name);
            if (it == _formations.end()) {
                reader.Report(f.PointerOf("formation"), "formation \"" + name + "\" not found (expected " +
                                                            Path("formations/" + name + ".json") + ")");
                return std::nullopt;
            }
            // A broken file has had its problems listed once, with its own name.
            if (!it->second) return std::nullopt;
            // A copy, since several placements and phases may use the same formation and each
            // places it on its own.
            placement.formation = *it->second;
            label = "formation \"" + name + "\"";
        } else {
            // An inline formation has no file name, so it is named after its phase and its index:
            // the third placement of the phase "ring" gets "ring#2".
            auto formation =
                ReadFormation(reader, f.Get("inline"), f.PointerOf("inline"), phase + "#" + std::to_string(index));
            if (!formation) return std::nullopt;
            placement.formation = std::move(*formation);
            label = "the inline formation";
        }
        // Tested last, so a bad x or y does not hide problems in the formation itself.
        if (!ok) return std::nullopt;
        return placement;
    }

    // Holds the outer edges of each circle and of the star against the area, and sums up what
    // sticks out in one message: the first offender in full, the others as a number.
    void CheckBuildingArea(AssetJsonReader& reader, const PhaseAsset::Placement& placement, const Placed& placed) {
        struct Part {
            std::string name;
            glm::vec2 centre;
            // Distance from the centre to the edge along either axis; `extentName` says in the
            // message whether it is a radius or half a size.
            float extent;
            const char* extentName;
        };
        const FormationAsset& formation = placement.formation;
        std::vector<Part> parts;
        // Passing the placement's position shifts the circles from the formation's own coordinates
        // into those of the phase, in which the area is given.
        const std::vector<Circle> circles = FormationGeometry::Circles(formation, placement.position);
        for (size_t i = 0; i < circles.size(); ++i) {
            parts.push_back({PartPointer(formation, i), circles[i].centre, circles[i].radius, "radius"});
        }
        const FormationAsset::Star& star = formation.source.star;
        // The star is stored relative to the source and the source relative to the formation,
        // hence the sum of three positions. It is treated as a square, so half its size is its
        // reach: size 3 reaches 1.5 each way.
        parts.push_back(
            {"/source/star", placement.position + formation.source.position + star.offset, star.size / 2, "half size"});

        // Holds pointers into `parts`, so nothing may be added to `parts` once this is being
        // filled.
        std::vector<const Part*> outside;
        for (const Part& part : parts) {
            const bool inside = part.centre.x - part.extent >= PhaseAsset::AREA_LEFT - AREA_TOLERANCE &&
                                part.centre.x + part.extent <= PhaseAsset::AREA_RIGHT + AREA_TOLERANCE &&
                                part.centre.y - part.extent >= PhaseAsset::AREA_BOTTOM - AREA_TOLERANCE &&
                                part.centre.y + part.extent <= PhaseAsset::AREA_TOP + AREA_TOLERANCE;
            if (!inside) outside.push_back(&part);
        }
        if (outside.empty()) return;
        const Part& first = *outside.front();
        std::string message = placed.label + " reaches outside the building area (x from " +
                              Short(PhaseAsset::AREA_LEFT) + " to " + Short(PhaseAsset::AREA_RIGHT) + ", y from " +
                              Short(PhaseAsset::AREA_BOTTOM) + " to " + Short(PhaseAsset::AREA_TOP) + "): its " +
                              first.name + " at " + At(first.centre) + " with " + first.extentName + " " +
                              Short(first.extent);
        // With 3 parts outside, the first is described and the message ends in ", and 2 more".
        if (outside.size() > 1) message += ", and " + std::to_string(outside.size() - 1) + " more";
        reader.Report(placed.pointer, message);
    }

    /// Formations of one phase must leave each other room; one line per pair that does not.
    void CheckPlacementsApart(AssetJsonReader& reader, const PhaseAsset& phase, const std::vector<Placed>& placed) {
        // Worked out once for each placement, as the loops below go through the same circles again
        // for every pair.
        std::vector<std::vector<Circle>> circles;
        for (const PhaseAsset::Placement& placement : phase.formations) {
            circles.push_back(FormationGeometry::Circles(placement.formation, placement.position));
        }
        // `b` is always the later placement and carries the report. Three placements that all
        // overlap give three lines: 1 with 0, 2 with 0 and 2 with 1.
        for (size_t b = 1; b < circles.size(); ++b) {
            for (size_t a = 0; a < b; ++a) {
                std::optional<std::pair<size_t, size_t>> hit;
                // `hit` ends both inner loops at the first overlap, which is what limits a pair to
                // one line.
                for (size_t i = 0; i < circles[b].size() && !hit; ++i) {
                    for (size_t j = 0; j < circles[a].size() && !hit; ++j) {
                        if (FormationGeometry::Overlap(circles[b][i], circles[a][j])) hit = std::pair{i, j};
                    }
                }
                if (!hit) continue;
                reader.Report(placed[b].pointer,
                              placed[b].label + " overlaps " + placed[a].label + " at " + placed[a].pointer + ": its " +
                                  PartPointer(phase.formations[b].formation, hit->first) + " and that one's " +
                                  PartPointer(phase.formations[a].formation, hit->second));
            }
        }
    }

    // Fills two maps side by side: `out` with the phase for the game and _phases with the summary
    // ReadLevel needs. Both get an entry before the file is opened, so a broken phase is present
    // in each.
    void LoadPhases(std::map<std::string, PhaseAsset>& out) {
        for (const std::string& name : ListJson("phases")) {
            const std::string relative = "phases/" + name + ".json";
            AssetJsonReader reader(Path(relative), _problems);
            Phase& entry = _phases[name];
            PhaseAsset& phase = out[name];
            phase.name = name;
            Guarded(reader, [&] { ReadPhase(reader, relative, entry, phase); });
        }
    }

    void ReadPhase(AssetJsonReader& reader, const std::string& relative, Phase& entry, PhaseAsset& phase) {
        const std::optional<Document> document = Open(reader, relative, AssetLoader::MAX_PHASE_BYTES);
        if (!document) return;
        Fields root(reader, document->get(), "", {"formations"});
        const Json* list = root.Array("formations", 1, "formation", REQUIRED);
        if (!list) return;
        // Stops the file here, with `complete` still false, before any formation is copied or
        // compared.
        if (list->size() > AssetLoader::MAX_PHASE_FORMATIONS) {
            reader.Report(root.PointerOf("formations"), "expected at most " +
                                                            std::to_string(AssetLoader::MAX_PHASE_FORMATIONS) +
                                                            " formations, found " + std::to_string(list->size()));
            return;
        }
        // False until the list is known to be usable; after that, each placement that has to be
        // dropped sets it back to false.
        entry.complete = true;
        std::vector<Placed> placed;
        size_t bubbles = 0;
        for (size_t i = 0; i < list->size(); ++i) {
            Placed where{AssetJsonReader::Child("/formations", i), {}};
            auto placement = ReadPlacement(reader, (*list)[i], where.pointer, phase.name, i, where.label);
            if (!placement) {
                entry.complete = false;
                continue;
            }
            // Every placement copies its formation, and the checks between placements compare each
            // pair of their parts: the sum is what costs.
            bubbles += placement->formation.bubbles.size();
            // The running total is tested before the placement is stored. With 150 bubbles so far
            // and 60 in the next formation, 210 is the number compared with the cap and shown in
            // the message.
            if (bubbles > AssetLoader::MAX_PHASE_BUBBLES) {
                reader.Report(where.pointer, "the formations up to this one hold " + std::to_string(bubbles) +
                                                 " bubbles, more than the " +
                                                 std::to_string(AssetLoader::MAX_PHASE_BUBBLES) +
                                                 " a phase may hold (its building area holds about 200)");
                entry.complete = false;
                // Ends the loop where a bad placement would only be skipped, as any further
                // formation would add to a total that is already too high.
                break;
            }
            // Has to precede the move below, which takes the formation out of `placement`.
            for (const FormationAsset::Bubble& bubble : placement->formation.bubbles) {
                entry.colours.insert(bubble.colorIndex);
            }
            CheckBuildingArea(reader, *placement, where);
            // The two lists grow together, one entry each, which gives CheckPlacementsApart its
            // matching indices.
            phase.formations.push_back(std::move(*placement));
            placed.push_back(std::move(where));
        }
        // Also reached after the loop was cut short; it then compares the placements that were
        // kept.
        CheckPlacementsApart(reader, phase, placed);
    }

    // Adds the level to `out` and returns its record for the later check of forced orders. The
    // level is added even when it has problems, so levels keep their numbers.
    Record ReadLevel(AssetJsonReader& reader, const Json& value, const std::string& pointer, size_t number,
                     std::vector<LevelCatalogueAsset::Level>& out) {
        // The prefix is state of the shared reader and is cleared near the end, so a return added
        // in between would label the problems of later parts with this level.
        reader.SetMessagePrefix(LevelCatalogueAsset::Label(number) + ": ");
        Record record{number, true, {}};
        LevelCatalogueAsset::Level level;
        Fields f(reader, &value, pointer, {"bubblesCount", "phasesPrefabs", "starThresholds"});
        const bool shotsRead = f.Unsigned("bubblesCount", level.bubblesCount, {1, UNSIGNED_MAX});
        // Without a shot count the level plays its default one, which the thresholds must fit too;
        // a shot count that is there but broken is reported on its own.
        const bool shotsKnown = shotsRead || !f.Has("bubblesCount");
        // Guarded by Has, because the thresholds may be left out and are then simply unset.
        if (f.Has("starThresholds"))
            level.starThresholds = ReadStarThresholds(reader, f, shotsKnown, level.bubblesCount);
        const Json* list = f.Array("phasesPrefabs", 1, "phase", REQUIRED);
        record.complete = list != nullptr;
        for (size_t i = 0; list && i < list->size(); ++i) {
            const std::string at = AssetJsonReader::Child(f.PointerOf("phasesPrefabs"), i);
            const std::optional<std::string> name = reader.String((*list)[i], at);
            if (!name) {
                record.complete = false;
                continue;
            }
            // Stored before the lookup, so the level's list also holds names for which no phase
            // exists; those are reported just below.
            level.phases.push_back(*name);
            const auto phase = _phases.find(*name);
            if (phase == _phases.end()) {
                reader.Report(at,
                              "phase \"" + *name + "\" not found (expected " + Path("phases/" + *name + ".json") + ")");
                record.complete = false;
                continue;
            }
            // An incomplete phase makes the level incomplete, though the colours that were found
            // are still added.
            record.complete = record.complete && phase->second.complete;
            record.colours.insert(phase->second.colours.begin(), phase->second.colours.end());
        }
        // Compares how many different colours are used, not how high their indices go: indices 0,
        // 4 and 6 need a set of three. An incomplete level can be tested as well, since unread
        // phases could only raise the count. Without a bubble set there is nothing to compare
        // with.
        if (_bubbleSetSize && record.colours.size() > *_bubbleSetSize) {
            reader.Report(pointer, "uses " + std::to_string(record.colours.size()) + " colour identifiers (" +
                                       ColourList(record.colours) + ") but the bubble set has only " +
                                       std::to_string(*_bubbleSetSize) +
                                       (*_bubbleSetSize == 1 ? " colour" : " colours"));
        }
        reader.SetMessagePrefix("");
        out.push_back(std::move(level));
        return record;
    }

    /// Shots left for two and for three stars: both given, three above two, and three reachable
    /// (the winning shot is one of the level's, so at most `shots` - 1 can be left).
    std::optional<StarThresholds> ReadStarThresholds(AssetJsonReader& reader, Fields& level, bool shotsKnown,
                                                     uint32_t shots) {
        Fields f = level.Object("starThresholds", {"twoStars", "threeStars"});
        if (!f.valid()) return std::nullopt;
        StarThresholds thresholds;
        // Both are required once the object is there, and both are read before `ok` is tested, so
        // two bad values give two reports.
        bool ok = f.Unsigned("twoStars", thresholds.twoStars, {1, UNSIGNED_MAX}, REQUIRED);
        ok = f.Unsigned("threeStars", thresholds.threeStars, {1, UNSIGNED_MAX}, REQUIRED) && ok;
        if (!ok) return std::nullopt;
        // Equal values are refused too, because two stars could then never be the final result:
        // with 3 and 3, three shots left already earn the third star.
        if (thresholds.threeStars <= thresholds.twoStars) {
            reader.Report(f.PointerOf("threeStars"), "three stars must need more shots left than two (" +
                                                         std::to_string(thresholds.twoStars) + "), found " +
                                                         std::to_string(thresholds.threeStars));
            return std::nullopt;
        }
        // With 10 shots at most 9 are left after the winning one, so a threshold of 9 passes and
        // 10 is refused. An unreadable shot count skips the test, as `shots` would not be the
        // level's real number.
        if (shotsKnown && thresholds.threeStars >= shots) {
            reader.Report(f.PointerOf("threeStars"), "three stars need " + std::to_string(thresholds.threeStars) +
                                                         " shots left, but with " + std::to_string(shots) +
                                                         " shots at most " + std::to_string(shots - 1) +
                                                         " can be left after the winning one");
            return std::nullopt;
        }
        return thresholds;
    }

    /// Every forced colour must be one the level's formations use.
    void CheckForcedColours(AssetJsonReader& reader, const Fields& entry, const LevelCatalogueAsset::Forced& forced,
                            const std::vector<Record>& records, size_t initialCount) {
        // At least 1, as ReadLevels accepts no lower number, so the subtraction in the index below
        // cannot wrap.
        const size_t number = forced.levelToForce;
        const size_t rotationCount = records.size() - initialCount;
        const Record* record = nullptr;
        std::string level = LevelCatalogueAsset::Label(number);
        // Numbers up to the record count name a level directly. With 5 initial levels and 3 in
        // rotation, 8 is the last of these and 9 is mapped back by PlayedLevel.
        if (number <= records.size()) {
            record = &records[number - 1];
        } else if (rotationCount > 0) {
            // The rotation count is known to be above zero here. The result is a level number
            // counted from 1, hence the - 1.
            record = &records[LevelCatalogueAsset::PlayedLevel(number, initialCount, rotationCount) - 1];
            level += " (" + LevelCatalogueAsset::Label(record->number) + " again)";
        } else {
            reader.Warn(entry.PointerOf("levelToForce"), level + " is never played (" + std::to_string(initialCount) +
                                                             " levels and no rotation), so this order is never used");
            return;
        }
        // Some colours of an incomplete level are unknown, so a colour could be called absent only
        // because its phase failed to read.
        if (!record->complete) return;
        std::set<int> reported;
        for (size_t i = 0; i < forced.colorIndices.size(); ++i) {
            const int colour = forced.colorIndices[i];
            // The insert succeeds once for each colour, so one that recurs in the order is
            // reported at its first place only.
            if (record->colours.count(colour) || !reported.insert(colour).second) continue;
            // `i` is also the position in the file, because ReadLevels passes on only orders in
            // which each colour could be read.
            reader.Report(AssetJsonReader::Child(entry.PointerOf("bubblesOrder"), i),
                          level + " has no \"" + std::string(BUBBLE_COLOR_NAMES[static_cast<size_t>(colour)]) +
                              "\" bubbles (its phases use " + ColourList(record->colours) + ")");
        }
    }

    void LoadLevels(LevelCatalogueAsset& out) {
        const std::string relative = "levels/Levels.json";
        AssetJsonReader reader(Path(relative), _problems);
        Guarded(reader, [&] { ReadLevels(reader, relative, out); });
    }

    // Reads the two level lists first and the forced orders last, since checking an order needs
    // the records of all levels.
    void ReadLevels(AssetJsonReader& reader, const std::string& relative, LevelCatalogueAsset& out) {
        const std::optional<Document> document = Open(reader, relative, AssetLoader::MAX_LEVELS_BYTES);
        if (!document) return;
        Fields root(reader, document->get(), "", {"forcedBubblesLevels", "initialLevels", "mainRotation"});
        if (!root.valid()) return;

        // Initial levels first, then the rotation, without a gap. The next number is the size plus
        // one, so after 5 initial levels the rotation starts at 6.
        std::vector<Record> records;
        const Json* initial = root.Array("initialLevels", 1, "level", REQUIRED);
        for (size_t i = 0; initial && i < initial->size(); ++i) {
            records.push_back(ReadLevel(reader, (*initial)[i], AssetJsonReader::Child("/initialLevels", i),
                                        records.size() + 1, out.initialLevels));
        }
        // Must be taken between the two loops: it marks where the rotation begins in `records`.
        const size_t initialCount = records.size();
        const Json* rotation = root.Array("mainRotation");
        for (size_t i = 0; rotation && i < rotation->size(); ++i) {
            records.push_back(ReadLevel(reader, (*rotation)[i], AssetJsonReader::Child("/mainRotation", i),
                                        records.size() + 1, out.mainRotation));
        }

        const Json* forcedList = root.Array("forcedBubblesLevels");
        std::map<uint32_t, std::string> firstForLevel;
        for (size_t i = 0; forcedList && i < forcedList->size(); ++i) {
            Fields entry(reader, &(*forcedList)[i], AssetJsonReader::Child("/forcedBubblesLevels", i),
                         {"levelToForce", "bubblesOrder"});
            if (!entry.valid()) continue;
            LevelCatalogueAsset::Forced forced;
            bool ok = entry.Unsigned("levelToForce", forced.levelToForce, {1, UNSIGNED_MAX}, REQUIRED);
            const Json* order = entry.Array("bubblesOrder", 1, "colour", REQUIRED);
            ok = ok && order;
            for (size_t j = 0; order && j < order->size(); ++j) {
                const auto colour = reader.Choice(
                    (*order)[j], AssetJsonReader::Child(entry.PointerOf("bubblesOrder"), j), BUBBLE_COLOR_NAMES);
                if (colour) forced.colorIndices.push_back(*colour);
                ok = ok && colour;
            }
            // Comes before the level is entered in `firstForLevel`, so a broken order does not
            // make a later good one look like a duplicate.
            if (!ok) continue;
            const auto [first, inserted] = firstForLevel.emplace(forced.levelToForce, entry.pointer());
            if (!inserted) {
                reader.Warn(entry.PointerOf("levelToForce"), LevelCatalogueAsset::Label(forced.levelToForce) +
                                                                 " already has a forced order at " + first->second +
                                                                 "; only that one counts");
                // A repeated order is not stored, in keeping with the warning that only the first
                // one counts.
                continue;
            }
            // Without initial levels the rotation would be numbered from 1 and orders would be
            // held against the wrong levels, so the check is skipped.
            if (initialCount > 0) CheckForcedColours(reader, entry, forced, records, initialCount);
            out.forcedBubblesLevels.push_back(std::move(forced));
        }
    }

    /// A clip file as loading it went: the clip, or why it could not be loaded.
    struct ClipFile {
        // Null when loading failed; `error` then says why.
        std::shared_ptr<const engine::AudioClip> clip;
        std::string error;
    };

    /// The clip named at `entry`'s "clip": null (silence) when it is null or could not be loaded.
    /// A file named by several sounds is loaded once and shared.
    std::shared_ptr<const engine::AudioClip> ReadClip(AssetJsonReader& reader, const Fields& entry,
                                                      std::map<std::string, ClipFile>& files) {
        // Taken once for the reports on the value itself. A missing field is reported at the entry
        // instead, as there is no value to point to.
        const std::string pointer = entry.PointerOf("clip");
        const Json* value = entry.Get("clip");
        // A null pointer means the field is absent, which is an error; a JSON null, handled next,
        // is the explicit way to ask for silence.
        if (!value) {
            reader.Report(entry.pointer(), "missing required field \"clip\" (a file in audio/, or null for silence)");
            return nullptr;
        }
        if (value->is_null()) return nullptr;
        const std::string expected = "expected a file name inside " + Path("audio") + " or null";
        if (!value->is_string()) {
            reader.Report(pointer, expected + ", found " + AssetJsonReader::Describe(*value));
            return nullptr;
        }
        // get_ref needs the value to be a string, which the test above has settled. The reference
        // points into the document, which ReadSounds keeps alive.
        const std::string& name = value->get_ref<const std::string&>();
        // Clips ship inside the audio folder; a path out of it would load whatever happens to be there.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
            reader.Report(pointer,
                          expected + " (no \"/\", \"\\\" or \"..\"), found " + AssetJsonReader::Describe(*value));
            return nullptr;
        }
        // A failed load stays in the map as well, so the file is not tried again, while each sound
        // that names it still gets its own report below.
        auto [file, first] = files.try_emplace(name);
        if (first) {
            // Caught here and not left to Guarded, which would give up the rest of the sound list;
            // one bad clip costs only the sounds that use it.
            try {
                file->second.clip = engine::AudioClip::Load(Path("audio/" + name));
            } catch (const std::runtime_error& e) {
                file->second.error = e.what();
            } catch (const std::bad_alloc&) {
                file->second.error = "audio clip " + Path("audio/" + name) + ": " + OUT_OF_MEMORY;
            }
        }
        if (!file->second.error.empty()) reader.Report(pointer, file->second.error);
        // Only SDL_mixer decodes OGG and the like, and it is not open while assets load at start-up.
        if (file->second.clip && file->second.clip->frames() == 0)
            reader.Warn(pointer, "\"" + name + "\" could not be decoded here and plays silent (WAV files always load)");
        return file->second.clip;
    }

    void LoadSounds(SoundsAsset& out) {
        const std::string relative = "audio/Sounds.json";
        AssetJsonReader reader(Path(relative), _problems);
        // Tested ahead of Open, which would report an absent file as an error; a game without
        // sounds only deserves a warning.
        if (!engine::AssetFolder::Exists(Path(relative))) {
            reader.Warn("", "file not found: the game plays without sound");
            return;
        }
        Guarded(reader, [&] { ReadSounds(reader, relative, out); });
    }

    void ReadSounds(AssetJsonReader& reader, const std::string& relative, SoundsAsset& out) {
        const std::optional<Document> document = Open(reader, relative, AssetLoader::MAX_SOUNDS_BYTES);
        if (!document) return;
        Fields root(reader, document->get(), "", SOUND_NAMES);
        // Lives for one reading of the list. Sounds that share a clip hold it through shared
        // pointers, so the clips outlast the map.
        std::map<std::string, ClipFile> files;
        for (const SoundKey& key : SOUND_KEYS) {
            Fields entry = root.Object(key.name, {"clip", "volume"}, REQUIRED);
            // The problem is already reported, and the sound in `out` keeps the value it had.
            if (!entry.valid()) continue;
            SoundAsset sound;
            entry.Float("volume", sound.volume, FloatRange::Between(0, 2));
            sound.clip = ReadClip(reader, entry, files);
            // The member pointer from the table picks the field of `out` to fill, so the loop
            // needs no branch for each sound.
            out.*key.field = std::move(sound);
        }
    }

    std::string _folder;
    std::vector<AssetProblem>& _problems;
    // Keyed by path relative to the folder, such as "phases/first.json". The value is the text, or
    // empty for a file to be treated as removed.
    const AssetLoader::StagedFiles& _staged;
    // Empty until ReadBubbleSet has found a usable list; ReadLevel then skips its colour count.
    std::optional<size_t> _bubbleSetSize;
    // By file name without ".json"; an empty value marks a file that exists but could not be read.
    std::map<std::string, std::optional<FormationAsset>> _formations;
    std::map<std::string, Phase> _phases;
};

}  // namespace

std::vector<AssetProblem> AssetLoader::Load(const std::string& folder, GameAssets& out) {
    // The empty set of staged files is a temporary that lives until the call returns, long enough
    // for the reference Loading keeps.
    return Load(folder, out, {});
}

// `out` is filled as far as reading got, even with errors, so callers have to look at the returned
// problems before using it.
std::vector<AssetProblem> AssetLoader::Load(const std::string& folder, GameAssets& out, const StagedFiles& staged) {
    std::vector<AssetProblem> problems;
    Loading(folder, problems, staged).Run(out);
    return problems;
}

// Warnings are left out, so zero does not mean that the list is empty.
size_t AssetLoader::ErrorCount(const std::vector<AssetProblem>& problems) {
    return static_cast<size_t>(
        std::count_if(problems.begin(), problems.end(), [](const AssetProblem& p) { return !p.warning; }));
}
