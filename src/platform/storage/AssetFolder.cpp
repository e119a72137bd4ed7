/*
 * Finds the asset folder, reads size-limited files from it and lists its JSON files by name.
 * ReadText passes a path through CheckRegularFile before opening it, then enforces the same limit
 * again on the bytes that really arrive. Both word the limit with DescribeSize. Failures come back
 * as return values or text, and the listing and existence tests treat an error as nothing there.
 */
#include "platform/storage/AssetFolder.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string AssetFolder::Default() {
    // SDL hands over ownership of this string, so the pointer frees it with SDL_free on every way
    // out; it is null when SDL cannot tell the path.
    const std::unique_ptr<char, decltype(&SDL_free)> basePath(SDL_GetBasePath(), &SDL_free);
    if (basePath) {
        const fs::path beside = fs::path(basePath.get()) / "assets";
        if (IsFolder(beside.string())) return beside.string();
    }
    return BUBBLES_ASSET_DIR;
}

std::optional<std::string> AssetFolder::CheckRegularFile(const std::string& path, size_t maxBytes) {
    std::error_code ec;
    // Follows links, so a link to a regular file passes. The returned type is usable even when
    // `ec` is set, which is why the switch comes before any look at `ec`.
    const fs::file_status status = fs::status(path, ec);
    switch (status.type()) {
        case fs::file_type::regular: break;
        case fs::file_type::not_found: return "file not found";
        case fs::file_type::directory: return "is a folder, not a file";
        case fs::file_type::fifo: return "is a pipe (FIFO), not a file";
        case fs::file_type::character:
        case fs::file_type::block: return "is a device, not a file";
        case fs::file_type::socket: return "is a socket, not a file";
        default:
            // A status that could not be read, for example for lack of permission, lands here with
            // the system's reason in `ec`.
            if (ec) return ec.message();
            return "is not a regular file";
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return ec.message();
    if (size > maxBytes) {
        return "too large: " + std::to_string(size) + " bytes, more than the " + DescribeSize(maxBytes) +
               " a file of this kind may hold";
    }
    return std::nullopt;
}

std::optional<std::string> AssetFolder::ReadText(const std::string& path, size_t maxBytes, std::string* error) {
    const auto fail = [error](std::string reason) -> std::optional<std::string> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // Checked before opening: opening a pipe waits for a writer, so the start would hang.
    if (std::optional<std::string> wrong = CheckRegularFile(path, maxBytes)) return fail(std::move(*wrong));

    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::error_code(errno, std::generic_category()).message());
    // Bounded even if the file was swapped or grew since it was checked.
    std::string text;
    char chunk[1 << 16];
    while (in && text.size() <= maxBytes) {
        // Asks for one byte past the limit, so that an oversized file shows itself. With
        // `maxBytes` 100000 the reads ask for 65536 and then 34465 bytes; a total of 100001 means
        // too large, while exactly 100000 is accepted.
        in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, maxBytes + 1 - text.size())));
        // The last read usually comes up short and sets the fail flag, yet gcount still tells how
        // many bytes arrived.
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Tests bad() alone, because reaching the end of the file sets the fail flag too.
    if (in.bad()) return fail("read failed");
    if (text.size() > maxBytes) {
        return fail("too large: more than the " + DescribeSize(maxBytes) + " a file of this kind may hold");
    }
    return text;
}

std::string AssetFolder::DescribeSize(size_t bytes) {
    constexpr size_t KB = 1024, MB = 1024 * 1024;
    const auto in = [bytes](size_t unit, const char* name) {
        char text[48];
        // Whole multiples print without a decimal: 65536 gives "64 KB", 1536 gives "1.5 KB".
        if (bytes % unit == 0)
            std::snprintf(text, sizeof text, "%zu %s", bytes / unit, name);
        else
            std::snprintf(text, sizeof text, "%.1f %s", static_cast<double>(bytes) / static_cast<double>(unit), name);
        return std::string(text);
    };
    if (bytes >= MB) return in(MB, "MB");
    if (bytes >= KB) return in(KB, "KB");
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::vector<std::string> AssetFolder::ListJson(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return names;
    const fs::path root(folder);
    // Linked folders are entered as well, unlike in AssetFiles::ListFiles. An error in advancing
    // ends the walk with the names found so far.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json" || it->is_directory(ec)) continue;
        fs::path relative = it->path().lexically_relative(root);
        // Drops the last extension only: caves/ring.v2.json becomes caves/ring.v2.
        relative.replace_extension();
        names.push_back(relative.generic_string());
    }
    // Directory order is unspecified, so sorting makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool AssetFolder::IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool AssetFolder::Exists(const std::string& path) {
    std::error_code ec;
    // Follows links, so a link whose target is gone counts as absent.
    return fs::exists(path, ec);
}

}  // namespace engine
