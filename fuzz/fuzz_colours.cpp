// bubbles/BubbleSet.json, the bubble colours, in the small test asset folder.
#include "AssetFuzzing.h"

namespace {

using Json = nlohmann::json;

struct Colours : AssetFuzzing {
    Colours() : AssetFuzzing("colours", "bubbles/BubbleSet.json") {
        for (const char* part : {"config", "formations", "phases", "levels"})
            folder().CopyFromSource(std::string("tests/fixtures/assets/minimal/") + part, part);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Colours fuzzing;
    const AssetFuzzing::Result result = fuzzing.Load(data, size);
    if (!result.fileClean) return 0;
    // A set too small for the levels' colours is the catalogue's problem; the set must be whole.
    AssetFuzzing::CheckColours(result.assets.bubbleSet);
    const Json& list = (*result.document)["bubbles"];
    FuzzCheck(result.assets.bubbleSet.size() == list.size(), "a bubble set without problems lost some colours");
    for (size_t i = 0; i < list.size(); ++i) {
        FuzzCheck(result.assets.bubbleSet[i].name == list[i]["name"].get<std::string>(),
                  "colour " + std::to_string(i) + " is not named as the file names it");
    }
    return 0;
}
