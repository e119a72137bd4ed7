#pragma once
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace testing_support {

/// A new, empty folder under the system's temp folder, unique to this process and call; the
/// caller removes it.
inline std::filesystem::path MakeUniqueFolder(std::string_view purpose) {
    std::random_device random;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("bubbles-" + std::string(purpose) + "-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace testing_support
