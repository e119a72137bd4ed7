#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace engine {

class StoreWriter;

/// The player's durable store: whole numbers under string keys, kept in "prefs.json". A change is
/// held at once and costs the caller no disk work: a writer thread puts the newest contents on disk
/// shortly after (at once when it is idle, else as soon as the write before is done), whole and in
/// order, through a temp file that is synced and renamed over the old one, so a crash or power cut
/// leaves the file as of some recent moment and never a torn one. Flush() waits for the disk; the
/// engine flushes on every scene load and on losing the window's focus, and closing the store flushes.
/// Anything else a hand-edited file holds (other types, unknown keys) is kept as it is.
class KeyValueStore {
public:
    /// Files nested deeper than this are damaged: nothing the game writes nests at all.
    static constexpr size_t MaxNesting = 64;

    /// Opens (creating if needed) the store file "prefs.json" in `folder`. A damaged file is kept
    /// aside, reported through the log sink, and the backup's values (or none) are used. Throws
    /// std::runtime_error, naming the folder or file and the reason, when progress cannot be kept
    /// there at all: the folder cannot be created or written, or the file or its backup cannot be
    /// read for lack of permission (which is not damage: nothing is moved or replaced).
    explicit KeyValueStore(std::filesystem::path folder);
    /// Flushes; a change that still cannot be written is reported as lost.
    ~KeyValueStore();
    // Two live copies would silently overwrite each other's writes; its writer thread stays with it.
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The value under `key`, or `defaultValue` when it is absent or holds something that is not a
    /// whole number in int32 range (that is reported once per key).
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    /// Held at once and written shortly after. A failed write is reported and shows in
    /// lastSaveSucceeded(); the value is still held, and written with the next change, the next
    /// flush, or on the writer's own next try.
    void SetInt(const std::string& key, int32_t value);
    /// True for any key in the file, whatever its value holds.
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

    /// Blocks until every change so far is on disk (trying once more if the last write failed).
    /// True when it is.
    bool Flush();
    /// Logs what the writer found since the last call (a failed write, writes working again). The
    /// engine calls it every frame; every other method of the store calls it too.
    void ReportSaveProblems();

    const std::filesystem::path& path() const { return _path; }
    /// Whether the last write that finished succeeded (true before the first); after Flush(), whether
    /// everything is on disk.
    bool lastSaveSucceeded() const { return !lastSaveError(); }
    /// Why the last write that finished failed.
    std::optional<std::string> lastSaveError() const;

private:
    void RemoveStaleTempFiles();
    void Load();
    void Save();

    std::filesystem::path _folder;
    std::filesystem::path _path;
    std::filesystem::path _backupPath;
    nlohmann::json _values = nlohmann::json::object();
    mutable std::unordered_set<std::string> _reportedKeys;
    std::unique_ptr<StoreWriter> _writer;
};

}  // namespace engine
