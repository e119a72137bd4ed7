// config/Config.json, the tuning of ordinary levels, in the small test asset folder.
#include <cstdint>

#include "AssetFuzzing.h"

namespace {

using Json = nlohmann::json;

struct Tuning : AssetFuzzing {
    Tuning() : AssetFuzzing("tuning", "config/Config.json") {
        for (const char* part : {"config", "bubbles", "formations", "phases", "levels"})
            folder().CopyFromSource(std::string("tests/fixtures/assets/minimal/") + part, part);
    }
};

/// The value the file gives `key`, as the game holds it, or the default.
template <class T>
T Expected(const Json& document, const char* key, T fallback) {
    if (!document.contains(key)) return fallback;
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(document[key].get<double>());
    else
        return static_cast<T>(document[key].get<uint64_t>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tuning fuzzing;
    const AssetFuzzing::Result result = fuzzing.Load(data, size);
    if (!result.fileClean) return 0;
    FuzzCheck(result.playable, "tuning without problems among good files does not play");
    // Every value is the file's, exactly, and every value left out the documented default.
    const Json& d = *result.document;
    const ConfigData::Fields& got = result.assets.config.fields();
    const ConfigData::Fields defaults;
#define BUBBLES_SAME(field) \
    FuzzCheck(got.field == Expected(d, #field, defaults.field), #field " is not the value the file gives")
    BUBBLES_SAME(currencyPerBubble);
    BUBBLES_SAME(currencyPerSource);
    BUBBLES_SAME(delayBetweenPhases);
    BUBBLES_SAME(delayBetweenBubblePops);
    BUBBLES_SAME(bubbleShootForce);
    BUBBLES_SAME(bubbleQueueSize);
    BUBBLES_SAME(bombChance);
    BUBBLES_SAME(buyExtraBubblesPrice);
    BUBBLES_SAME(buyExtraBubblesAmount);
    BUBBLES_SAME(minBubblesForCollect);
    BUBBLES_SAME(hintDelay);
    BUBBLES_SAME(changeBackgroundEvery);
#undef BUBBLES_SAME
    return 0;
}
