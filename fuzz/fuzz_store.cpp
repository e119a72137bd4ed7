// prefs.json as the player's store opens it, beside a good backup, in a private folder emptied
// before each input. Whatever the file holds, the store must never throw in a folder it can write;
// a file it cannot use is kept aside byte for byte and play carries on from the backup; a file it
// uses keeps every value it held; and what it writes back (closing the store writes everything)
// opens cleanly, holds the new value and is not much larger than what it read.
#include <exception>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFolder.h"
#include "platform/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using engine::KeyValueStore;

constexpr std::string_view BACKUP = R"({"LevelsFinishedKey": 3, "pipkit.analyticsConsent": 1})";
constexpr int32_t MISSING = -7;
constexpr int32_t WRITTEN = 12345;
constexpr const char* WRITTEN_KEY = "fuzz.written";

/// The files the store kept aside in `folder`.
std::vector<fs::path> KeptAside(const fs::path& folder) {
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) aside.push_back(entry.path());
    return aside;
}

/// The file as a store should read it, or nothing when it is not a JSON object.
std::optional<Json> AsObject(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    try {
        Json value = Json::parse(text);
        if (value.is_object()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

/// What GetInt must give for a value the file holds.
int32_t AsInt(const Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<uint64_t>();
            if (v <= uint64_t(std::numeric_limits<int32_t>::max())) return int32_t(v);
        } else {
            const auto v = value.get<int64_t>();
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) return int32_t(v);
        }
    }
    return MISSING;
}

template <class Step>
void NeverThrows(const char* what, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        FuzzFailure(std::string("the store threw from ") + what + ": " + e.what());
    } catch (...) {
        FuzzFailure(std::string("the store threw something from ") + what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder("store");
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    folder.Clear();
    folder.Write("prefs.json.bak", BACKUP);
    folder.Write("prefs.json", input);

    const std::optional<Json> held = AsObject(input);
    const Json backup = *AsObject(BACKUP);
    std::vector<fs::path> aside;
    NeverThrows("opening a file", [&] {
        KeyValueStore store(folder.path());
        aside = KeptAside(folder.path());
        if (aside.size() > 1) FuzzFailure("one damaged file was kept aside more than once");
        if (!aside.empty()) {
            if (FuzzFolder::Read(aside[0]) != input)
                FuzzFailure("the file kept aside is not the damaged file, byte for byte");
            if (store.GetInt("LevelsFinishedKey", MISSING) != 3)
                FuzzFailure("a damaged file's values do not come from the backup");
        } else {
            if (!held) FuzzFailure("a file that is not a JSON object was used as the store, not kept aside");
            size_t checked = 0;
            for (const auto& [key, value] : held->items()) {
                if (++checked > 64) break;
                if (!store.HasKey(key)) FuzzFailure("key '" + key + "' of the file is not in the store");
                if (store.GetInt(key, MISSING) != AsInt(value)) FuzzFailure("key '" + key + "' reads back wrong");
            }
        }
        store.SetInt(WRITTEN_KEY, WRITTEN);
    });

    // What the store left on disk: the values it held and the new one, compact enough.
    const std::string saved = FuzzFolder::Read(folder / "prefs.json");
    const std::optional<Json> reread = AsObject(saved);
    if (!reread) FuzzFailure("the store wrote a file that is not a JSON object");
    Json expected = aside.empty() ? *held : backup;
    expected[WRITTEN_KEY] = WRITTEN;
    if (*reread != expected) FuzzFailure("the file written back does not hold what the store held");
    if (saved.size() > 8 * input.size() + 256)
        FuzzFailure("the file written back is " + std::to_string(saved.size()) + " bytes for " +
                    std::to_string(input.size()) + " read");

    NeverThrows("opening the file it wrote", [&] {
        KeyValueStore store(folder.path());
        if (KeptAside(folder.path()).size() != aside.size()) FuzzFailure("the file the store wrote is damaged");
        if (store.GetInt(WRITTEN_KEY, MISSING) != WRITTEN) FuzzFailure("the value set did not last");
    });
    return 0;
}
