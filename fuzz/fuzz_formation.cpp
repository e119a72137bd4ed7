// One formation file, placed at the origin by the only phase of the only level.
#include <string>
#include <vector>

#include "AssetFuzzing.h"
#include "data/BubbleColorNames.h"

namespace {

using Json = nlohmann::json;

struct Formation : AssetFuzzing {
    Formation() : AssetFuzzing("formation", "formations/fuzz.json") {
        for (const char* part : {"config", "bubbles"}) folder().CopyFromSource(std::string("assets/") + part, part);
        folder().Write("phases/fuzz.json", R"({ "formations": [ { "formation": "fuzz" } ] })");
        folder().Write("levels/Levels.json", R"({ "initialLevels": [ { "phasesPrefabs": ["fuzz"] } ] })");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Formation fuzzing;
    const AssetFuzzing::Result result = fuzzing.Load(data, size);
    if (!result.fileClean) return 0;
    // The phase may find it outside the building area; the formation itself must be whole, and the
    // one the file describes.
    const auto phase = result.assets.phases.find("fuzz");
    FuzzCheck(phase != result.assets.phases.end() && phase->second.formations.size() == 1,
              "a formation without problems is not placed by the phase that names it");
    const FormationAsset& formation = phase->second.formations[0].formation;
    AssetFuzzing::CheckFormation(formation, "formation \"fuzz\"");
    const Json& document = *result.document;
    const Json bubbles = document.value("bubbles", Json::array());
    FuzzCheck(formation.bubbles.size() == bubbles.size(), "a formation without problems lost some of its bubbles");
    for (size_t i = 0; i < bubbles.size(); ++i) {
        FuzzCheck(BUBBLE_COLOR_NAMES[size_t(formation.bubbles[i].colorIndex)] == bubbles[i]["color"].get<std::string>(),
                  "bubble " + std::to_string(i) + " is not the colour the file gives it");
    }
    FuzzCheck(formation.source.bubbles.size() == document["source"]["bubbles"].size(),
              "a formation without problems lost some of its source bubbles");
    return 0;
}
