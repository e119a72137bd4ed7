#include "platform/storage/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileName = "prefs.json";
constexpr std::string_view kBackupSuffix = ".bak";
constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::string_view kCorruptMarker = ".corrupt-";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string OsError(int error) { return std::error_code(error, std::generic_category()).message(); }

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The folder entry of a rename only survives a power cut once the folder itself is synced.
std::optional<std::string> SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "open folder " + Quoted(folder) + ": " + OsError(errno);
    std::optional<std::string> error;
    if (::fsync(fd) != 0) error = "fsync folder " + Quoted(folder) + ": " + OsError(errno);
    ::close(fd);
    return error;
}

/// Replaces `target` with `bytes` so that a reader sees either the old file or the whole new one.
/// Returns the failed step and the OS error, or nothing once the new file is durable.
std::optional<std::string> ReplaceFileAtomically(const fs::path& target, std::string_view bytes) {
    const fs::path temp = WithSuffix(target, std::string(kTempMarker) + std::to_string(::getpid()));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "create " + Quoted(temp) + ": " + OsError(errno);

    std::optional<std::string> error;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "write " + Quoted(temp) + ": " + OsError(errno);
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (!error && ::fsync(fd) != 0) error = "fsync " + Quoted(temp) + ": " + OsError(errno);
    if (::close(fd) != 0 && !error) error = "close " + Quoted(temp) + ": " + OsError(errno);
    if (!error) {
        std::error_code ec;
        fs::rename(temp, target, ec);
        if (ec) error = "rename " + Quoted(temp) + " over " + Quoted(target) + ": " + ec.message();
    }
    if (error) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return error;
    }
    return SyncFolder(FolderOf(target));
}

struct StoreFile {
    enum class State { Absent, Clean, Damaged };
    State state = State::Absent;
    std::string bytes;
    nlohmann::json values;
    std::string problem;  // why a damaged file could not be used
};

// Line and column (both from 1) of a byte offset, so a player editing the file can find the error.
std::string LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    const size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

StoreFile ReadStoreFile(const fs::path& path) {
    StoreFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return file;
        file.state = StoreFile::State::Damaged;
        file.problem = "cannot be opened: " + OsError(errno);
        return file;
    }
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            file.state = StoreFile::State::Damaged;
            file.problem = "cannot be read: " + OsError(errno);
            ::close(fd);
            return file;
        }
        file.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);

    file.state = StoreFile::State::Damaged;
    std::string_view text = file.bytes;
    // Editors on Windows like to add a byte order mark; it is not part of the JSON.
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    try {
        file.values = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own text starts with its error id and position; keep only the reason.
        const std::string_view what = e.what();
        const size_t reasonStart = what.find(": ");
        const std::string_view reason =
            reasonStart == std::string_view::npos ? what : what.substr(reasonStart + 2);
        // `byte` counts from 1 and points at the character that failed.
        file.problem = "not valid JSON at " + LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": " +
                       std::string(reason);
        return file;
    }
    if (!file.values.is_object()) {
        file.problem = std::string("not a JSON object: its top level is ") + file.values.type_name();
        return file;
    }
    file.state = StoreFile::State::Clean;
    return file;
}

std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

/// Moves a damaged file out of the way under a name no other damaged file has taken; it is never
/// deleted, so whatever the player had can still be rescued by hand.
std::optional<fs::path> KeepAside(const fs::path& path, std::string& error) {
    const fs::path base = WithSuffix(path, std::string(kCorruptMarker) + UtcTimestamp());
    fs::path aside = base;
    std::error_code ec;
    for (int attempt = 2; fs::exists(fs::symlink_status(aside, ec)); ++attempt) {
        aside = WithSuffix(base, "-" + std::to_string(attempt));
    }
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return aside;
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path folder)
    : _folder(std::move(folder)), _path(_folder / kFileName), _backupPath(WithSuffix(_path, kBackupSuffix)) {
    std::error_code ec;
    fs::create_directories(_folder, ec);
    if (ec) Log::Error("Cannot create the save folder " + Quoted(_folder) + ": " + ec.message());
    RemoveStaleTempFiles();
    Load();
}

void KeyValueStore::RemoveStaleTempFiles() {
    // Left by a save that died before its rename; the file they were meant to replace is intact.
    const std::string mainTemp = std::string(kFileName) + std::string(kTempMarker);
    const std::string backupTemp =
        std::string(kFileName) + std::string(kBackupSuffix) + std::string(kTempMarker);
    std::error_code ec;
    for (fs::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(mainTemp) && !name.starts_with(backupTemp)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            Log::Info("Removed " + Quoted(it->path()) + ", left by an interrupted save");
        } else if (removeError) {
            Log::Warning("Cannot remove " + Quoted(it->path()) +
                         ", left by an interrupted save: " + removeError.message());
        }
    }
}

void KeyValueStore::Load() {
    StoreFile file = ReadStoreFile(_path);
    switch (file.state) {
        case StoreFile::State::Absent:
            // First launch. Writing the empty store now tells at once whether saving works here.
            Save();
            return;
        case StoreFile::State::Clean:
            _values = std::move(file.values);
            // Only a file that just loaded cleanly may become the backup.
            if (auto error = ReplaceFileAtomically(_backupPath, file.bytes)) {
                Log::Warning("Cannot refresh the backup " + Quoted(_backupPath) + ": " + *error);
            }
            return;
        case StoreFile::State::Damaged:
            break;
    }

    std::string message = "Saved progress " + Quoted(_path) + " is damaged (" + file.problem + "); ";
    std::string asideError;
    const std::optional<fs::path> aside = KeepAside(_path, asideError);
    message += aside ? "kept it as " + Quoted(*aside) : "could not move it aside (" + asideError + ")";

    StoreFile backup = ReadStoreFile(_backupPath);
    if (backup.state == StoreFile::State::Clean) {
        _values = std::move(backup.values);
        Log::Warning(message + ". Progress restored from backup " + Quoted(_backupPath) + ".");
    } else {
        const std::string why = backup.state == StoreFile::State::Absent
                                    ? " does not exist"
                                    : " is unusable (" + backup.problem + ")";
        Log::Error(message + ". Backup " + Quoted(_backupPath) + why +
                   ". Starting with defaults: earlier progress is not loaded.");
    }

    // Put a good file back in place so the next launch does not depend on the backup. When the
    // damaged file could not be moved, leave it there rather than overwrite what the player had.
    if (aside) Save();
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        if (value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return static_cast<int32_t>(value);
    } else if (it->is_number_integer()) {
        const auto value = it->get<int64_t>();
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(value);
        }
    }
    if (_reportedKeys.insert(key).second) {
        std::string held = it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (held.size() > 60) held = held.substr(0, 57) + "...";
        Log::Warning("Key '" + key + "' in " + Quoted(_path) + " holds " + held +
                     ", not a whole number in int32 range; using " + std::to_string(defaultValue));
    }
    return defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
    const auto it = _values.find(key);
    // Same value already on disk: nothing to make durable.
    if (_lastSaveSucceeded && it != _values.end() && it->is_number_integer() && *it == value) return;
    _values[key] = value;
    _reportedKeys.erase(key);
    Save();
}

bool KeyValueStore::HasKey(const std::string& key) const { return _values.contains(key); }

void KeyValueStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) == 0) return;
    _reportedKeys.erase(key);
    Save();
}

void KeyValueStore::Save() {
    // A key that is not valid UTF-8 must not stop every other value from being saved.
    const std::string bytes = _values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::optional<std::string> error = ReplaceFileAtomically(_path, bytes);
    _lastSaveSucceeded = !error;
    if (error) {
        Log::Error("Progress not saved to " + Quoted(_path) + ": " + *error +
                   ". Changes are kept until the game closes.");
    }
}

}  // namespace engine
