// levels/Levels.json, among the shipped tuning and colours and stand-ins for the shipped phases.
#include "AssetFuzzing.h"

namespace {

using Json = nlohmann::json;

// The base is constructed first, so folder() is ready for the good files placed here around the
// one file under test.
struct Catalogue : AssetFuzzing {
    Catalogue() : AssetFuzzing("catalogue", "levels/Levels.json") {
        for (const char* part : {"config", "bubbles"}) folder().CopyFromSource(std::string("assets/") + part, part);
        WriteStandInPhases();
    }
};

// Compares the loaded levels with the file's list, index by index, so order counts. A null list
// stands for an absent key and demands that no levels were loaded. The key only labels the
// messages.
void CheckLevels(const std::vector<LevelCatalogueAsset::Level>& levels, const Json* list, const std::string& key) {
    const size_t count = list ? list->size() : 0;
    FuzzCheck(levels.size() == count, key + ": " + std::to_string(levels.size()) + " levels loaded from " +
                                          std::to_string(count) + " in the file");
    for (size_t i = 0; i < count; ++i) {
        const Json& level = (*list)[i];
        // A level that leaves out bubblesCount must load with 10 shots, and that default also
        // bounds its star thresholds below.
        const uint32_t shots = level.contains("bubblesCount") ? level["bubblesCount"].get<uint32_t>() : 10;
        FuzzCheck(levels[i].bubblesCount == shots, key + ": a level's shots are not the file's");
        FuzzCheck(levels[i].phases == level["phasesPrefabs"].get<std::vector<std::string>>(),
                  key + ": a level's phases are not the file's");
        if (level.contains("starThresholds")) {
            const Json& stars = level["starThresholds"];
            const auto& got = levels[i].starThresholds;
            FuzzCheck(got && got->twoStars == stars["twoStars"].get<uint32_t>() &&
                          got->threeStars == stars["threeStars"].get<uint32_t>(),
                      key + ": a level's star thresholds are not the file's");
            // Both comparisons are strict. With the default 10 shots, thresholds of 3 and 6 hold,
            // while 6 and 10 do not, because 10 is not below 10.
            FuzzCheck(got->twoStars < got->threeStars && got->threeStars < shots,
                      key + ": a level's star thresholds passed out of order or out of reach");
        } else {
            // An absent key must stay an empty optional, not become thresholds filled with
            // defaults.
            FuzzCheck(!levels[i].starThresholds, key + ": a level without star thresholds has some");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and reused, so the surrounding files are set up once per process.
    static Catalogue fuzzing;
    const AssetFuzzing::Result result = fuzzing.Load(data, size);
    if (!result.fileClean) return 0;
    // Every other file is a good one, so a catalogue without problems plays, and plays as written.
    FuzzCheck(result.playable, "a catalogue without problems among good files does not play");
    const Json& document = *result.document;
    CheckLevels(result.assets.levels.initialLevels, &document["initialLevels"], "initialLevels");
    // Indexing a const Json with a missing key is undefined, so this optional list is looked up
    // with contains first. The pointer refers into the document held by the result, which outlives
    // the call.
    CheckLevels(result.assets.levels.mainRotation,
                document.contains("mainRotation") ? &document["mainRotation"] : nullptr, "mainRotation");
    return 0;
}
