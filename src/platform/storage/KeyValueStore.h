#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace engine {

/// The player's durable store: whole numbers under string keys, kept in "prefs.json". Every change
/// is on disk before the call returns (written to a temp file, synced, renamed over the old one),
/// so a crash or power cut leaves either the old file or the new one, never a torn one.
/// Anything else a hand-edited file holds (other types, unknown keys) is kept as it is.
class KeyValueStore {
public:
    /// Opens (creating if needed) the store file "prefs.json" in `folder`. Never throws on a damaged
    /// file: it is kept aside, reported through the log sink, and the backup's values (or none) are used.
    explicit KeyValueStore(std::filesystem::path folder);
    // Two live copies would silently overwrite each other's writes.
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    KeyValueStore(KeyValueStore&&) = default;
    KeyValueStore& operator=(KeyValueStore&&) = default;

    /// The value under `key`, or `defaultValue` when it is absent or holds something that is not a
    /// whole number in int32 range (that is reported once per key).
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    /// Writes at once. A failed disk write is reported and shows in lastSaveSucceeded(); the value
    /// is still held for the rest of the session.
    void SetInt(const std::string& key, int32_t value);
    /// True for any key in the file, whatever its value holds.
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

    const std::filesystem::path& path() const { return _path; }
    bool lastSaveSucceeded() const { return _lastSaveSucceeded; }

private:
    void RemoveStaleTempFiles();
    void Load();
    void Save();

    std::filesystem::path _folder;
    std::filesystem::path _path;
    std::filesystem::path _backupPath;
    nlohmann::json _values = nlohmann::json::object();
    bool _lastSaveSucceeded = true;
    mutable std::unordered_set<std::string> _reportedKeys;
};

}  // namespace engine
