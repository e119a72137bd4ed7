#include "platform/storage/AssetFolder.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string AssetFolder::Default() {
    const std::unique_ptr<char, decltype(&SDL_free)> basePath(SDL_GetBasePath(), &SDL_free);
    if (basePath) {
        const fs::path beside = fs::path(basePath.get()) / "assets";
        if (IsFolder(beside.string())) return beside.string();
    }
    return BUBBLES_ASSET_DIR;
}

std::optional<std::string> AssetFolder::ReadText(const std::string& path, std::string* error) {
    const auto fail = [error](std::string reason) -> std::optional<std::string> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return fail("file not found");
    if (status.type() == fs::file_type::directory) return fail("is a folder, not a file");

    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(std::error_code(errno, std::generic_category()).message());
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return fail("read failed");
    return text;
}

std::vector<std::string> AssetFolder::ListJson(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return names;
    const fs::path root(folder);
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
        fs::path relative = it->path().lexically_relative(root);
        relative.replace_extension();
        names.push_back(relative.generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool AssetFolder::IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool AssetFolder::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace engine
