#include "platform/storage/DataFolder.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace engine {

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& override) {
    if (override) {
        std::error_code ec;
        std::filesystem::create_directories(*override, ec);
        if (!ec && !std::filesystem::is_directory(*override)) ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) {
            throw std::runtime_error("Cannot use data folder '" + override->string() + "': " + ec.message() +
                                     "; pass --data-dir with a folder you can write to.");
        }
        return *override;
    }

#ifdef __EMSCRIPTEN__
    // The browser's persistent storage, filled from IndexedDB before the game started.
    return WebPage::DataFolder();
#endif
    const std::unique_ptr<char, decltype(&SDL_free)> prefPath(SDL_GetPrefPath("Varnok", "Bubbles"), &SDL_free);
    if (!prefPath) {
        throw std::runtime_error(std::string("Cannot find a folder for saved progress (") + SDL_GetError() +
                                 "); pass --data-dir <folder> to choose one.");
    }
    std::filesystem::path folder(prefPath.get());
    // SDL ends the path with a separator; drop it so joined paths and log lines read cleanly.
    if (!folder.has_filename()) folder = folder.parent_path();
    return folder;
}

}  // namespace engine
