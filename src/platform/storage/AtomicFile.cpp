/*
 * Replaces a file's contents in one step and reports failure as text instead of throwing for OS
 * errors. Replace writes and syncs a temp file, renames it over the target, then syncs the folder;
 * the first step to fail decides the returned message. CheckCanReplace tries out the same temp
 * name beforehand. Both hold one process-wide lock for their whole run.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string OsError(int error) { return std::error_code(error, std::generic_category()).message(); }

// Appending to the full name keeps the temp file in the target's folder, so the rename stays on
// one filesystem: process 42 turns "prefs.json" into "prefs.json.tmp-42". KeyValueStore finds
// leftovers by that ".tmp-", so the two must match.
fs::path TempPath(const fs::path& target) {
    fs::path temp = target;
    temp += ".tmp-" + std::to_string(::getpid());
    return temp;
}

// A bare file name has an empty parent, which open() would reject; "." stands for the current
// folder.
fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Two replacements of one target at once would write the same temp file.
std::mutex& ReplaceLock() {
    static std::mutex lock;
    return lock;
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

}  // namespace

std::optional<std::string> AtomicFile::Replace(const fs::path& target, std::string_view bytes) {
    const std::lock_guard<std::mutex> turn(ReplaceLock());
    const fs::path temp = TempPath(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "create " + Quoted(temp) + ": " + OsError(errno);

    std::optional<std::string> error;
    size_t written = 0;
    // write() may take fewer bytes than asked: if 4 of 10 go out, the next call starts at byte 4
    // with 6 left. Empty input skips the loop and produces an empty file.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "write " + Quoted(temp) + ": " + OsError(errno);
            break;
        }
        written += static_cast<size_t>(n);
    }
    // Must come before the rename, or a power cut could leave the target's name on data that never
    // reached the disk.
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
    std::optional<std::string> synced = SyncFolder(FolderOf(target));
#ifdef __EMSCRIPTEN__
    // In a browser the folder lives in memory until it is copied to IndexedDB.
    if (!synced) WebPage::Persist();
#endif
    return synced;
}

std::optional<std::string> AtomicFile::CheckCanReplace(const fs::path& target) {
    // The probe opens the same temp name with O_TRUNC, so without the lock it could empty a file
    // Replace is still writing.
    const std::lock_guard<std::mutex> turn(ReplaceLock());
    const fs::path temp = TempPath(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return OsError(errno);
    ::close(fd);
    std::error_code ec;
    fs::remove(temp, ec);
    if (ec) return "a file made there cannot be removed again: " + ec.message();
    return std::nullopt;
}

}  // namespace engine
