// One phase file, placing stand-ins for the shipped formations (or its own inline ones), played as
// the only level. Two real formations stay for the shapes a stand-in lacks: a big source, two
// touching source bubbles.
#include "AssetFuzzing.h"

namespace {

struct Phase : AssetFuzzing {
    Phase() : AssetFuzzing("phase", "phases/fuzz.json") {
        for (const char* part : {"config", "bubbles"}) folder().CopyFromSource(std::string("assets/") + part, part);
        WriteStandInFormations();
        for (const char* name : {"ring", "twin_core"})
            folder().CopyFromSource(std::string("assets/formations/") + name + ".json",
                                    std::string("formations/") + name + ".json");
        folder().Write("levels/Levels.json", R"({ "initialLevels": [ { "phasesPrefabs": ["fuzz"] } ] })");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Phase fuzzing;
    const AssetFuzzing::Result result = fuzzing.Load(data, size);
    if (!result.fileClean) return 0;
    // The level may still have too many colours for the set; the phase itself must be whole.
    const auto phase = result.assets.phases.find("fuzz");
    FuzzCheck(phase != result.assets.phases.end(), "a phase without problems was not loaded");
    FuzzCheck(phase->second.formations.size() == (*result.document)["formations"].size(),
              "a phase without problems lost some of its formations");
    AssetFuzzing::CheckPhase(phase->second);
    return 0;
}
