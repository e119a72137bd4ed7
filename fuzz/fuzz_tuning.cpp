// config/Config.json, the tuning of ordinary levels, in the small test asset folder: the input as
// the file, then a file of the known fields with values drawn from the input near the edges of
// their ranges (byte mutations seldom turn a valid number into another valid number).
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <utility>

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

/// The known fields, and whether each holds a whole number (else a float).
constexpr std::array<std::pair<const char*, bool>, 13> FIELDS = {{{"currencyPerBubble", true},
                                                                  {"currencyPerSource", true},
                                                                  {"currencyPerShotLeft", true},
                                                                  {"delayBetweenPhases", false},
                                                                  {"delayBetweenBubblePops", false},
                                                                  {"bubbleShootForce", false},
                                                                  {"bubbleQueueSize", true},
                                                                  {"bombChance", false},
                                                                  {"buyExtraBubblesPrice", true},
                                                                  {"buyExtraBubblesAmount", true},
                                                                  {"minBubblesForCollect", true},
                                                                  {"hintDelay", false},
                                                                  {"changeBackgroundEvery", true}}};

/// A tuning file of known fields, about half of them given, mostly of their own type, each value
/// near some range's edge.
std::string DrawnFile(const uint8_t* data, size_t size) {
    static constexpr std::array<int64_t, 11> WHOLE = {0, 1, 2, 3, 10, 11, 65535, 65536, 4294967295, 4294967296, -1};
    static constexpr std::array<double, 12> REAL = {0.0,       -0.0, 1e-30,  0.025,  0.5,    1.0,
                                                    1.0000001, 2.0,  -1e-30, 3.4e38, 3.5e38, 1e300};
    FuzzedDataProvider bytes(data, size);
    Json file = Json::object();
    for (const auto& [field, whole] : FIELDS) {
        if (!bytes.ConsumeBool()) continue;
        const bool ownType = bytes.ConsumeIntegralInRange(0, 7) != 0;
        if (whole == ownType)
            file[field] = WHOLE[bytes.ConsumeIntegralInRange<size_t>(0, WHOLE.size() - 1)];
        else if (bytes.ConsumeBool())
            file[field] = REAL[bytes.ConsumeIntegralInRange<size_t>(0, REAL.size() - 1)];
        else
            file[field] = bytes.ConsumeFloatingPoint<double>();
    }
    return file.dump();
}

/// Every value is the file's, exactly, and every value left out the documented default.
void CheckValues(const AssetFuzzing::Result& result) {
    FuzzCheck(result.playable, "tuning without problems among good files does not play");
    const Json& d = *result.document;
    const ConfigData::Fields& got = result.assets.config.fields();
    const ConfigData::Fields defaults;
#define BUBBLES_SAME(field) \
    FuzzCheck(got.field == Expected(d, #field, defaults.field), #field " is not the value the file gives")
    BUBBLES_SAME(currencyPerBubble);
    BUBBLES_SAME(currencyPerSource);
    BUBBLES_SAME(currencyPerShotLeft);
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tuning fuzzing;
    const AssetFuzzing::Result result = fuzzing.Load(data, size);
    if (result.fileClean) CheckValues(result);
    const std::string drawn = DrawnFile(data, size);
    const AssetFuzzing::Result drawnResult = fuzzing.Load(reinterpret_cast<const uint8_t*>(drawn.data()), drawn.size());
    if (drawnResult.fileClean) CheckValues(drawnResult);
    return 0;
}
