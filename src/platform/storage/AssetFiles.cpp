/*
 * Checks, writes, removes, dates and lists files on disk, turning system errors into return values
 * through std::error_code overloads of the filesystem calls. CheckInside compares fully resolved
 * paths and touches nothing; Write and Remove do not call it, so a caller that needs the folder
 * limit asks it first. No state is kept between calls.
 */
#include "platform/storage/AssetFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/storage/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Failed(const std::string& what, const std::string& path, const std::error_code& ec) {
    return "could not " + what + " " + path + ": " + ec.message();
}

/// `path` made absolute with every symbolic link followed, as far as the path exists; the part
/// that does not exist yet is appended as written.
std::optional<fs::path> Resolved(const fs::path& path, std::error_code& ec) {
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return std::nullopt;
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    if (ec) return std::nullopt;
    return resolved;
}

}  // namespace

std::optional<std::string> AssetFiles::CheckInside(const std::string& root, const std::string& relative) {
    std::error_code ec;
    const std::optional<fs::path> base = Resolved(root, ec);
    if (!base) return Failed("resolve", root, ec);
    // An absolute `relative` replaces the root in this join, so it too is judged by where it ends
    // up.
    const fs::path target = fs::path(root) / relative;
    const std::optional<fs::path> resolved = Resolved(target, ec);
    if (!resolved) return Failed("resolve", target.string(), ec);
    // Compared part by part, not as text: against /data/assets, the target /data/assets-old gives
    // ../assets-old and is refused, while the root itself gives "." and passes. An empty result
    // means no relative path exists between the two.
    const fs::path inside = resolved->lexically_relative(*base);
    if (inside.empty() || *inside.begin() == "..") {
        // Name the first part of the way that is a link, so the designer knows which one to fix.
        fs::path walked = root;
        for (const fs::path& part : fs::path(relative)) {
            walked /= part;
            if (fs::is_symlink(walked, ec)) {
                return relative + " leaves the folder through the link " +
                       walked.lexically_relative(root).generic_string() + " (to " +
                       fs::read_symlink(walked, ec).generic_string() + ")";
            }
        }
        // No link was met on the way, as with ../other, where the path climbs out by itself.
        return relative + " leads outside the folder " + root;
    }
    return std::nullopt;
}

std::optional<std::string> AssetFiles::Write(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent and needs no folder made.
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) return Failed("make the folder", parent.string(), ec);
    }
    if (std::optional<std::string> error = AtomicFile::Replace(path, bytes)) return path + ": " + *error;
    return std::nullopt;
}

std::optional<std::string> AssetFiles::Remove(const std::string& path) {
    std::error_code ec;
    // A missing file makes this return false without setting `ec`, so it counts as success.
    fs::remove(path, ec);
    if (ec) return Failed("remove", path, ec);
    return std::nullopt;
}

std::optional<int64_t> AssetFiles::ModifiedTime(const std::string& path) {
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    // Counted from the file clock's own epoch, which need not be the Unix one: compare these
    // values with each other, not with wall-clock times.
    return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
}

std::vector<std::string> AssetFiles::ListFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // This test follows links, so a link to a folder is skipped, and the default iterator
        // options do not descend into it either.
        if (it->is_directory(ec)) continue;
        files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace engine
