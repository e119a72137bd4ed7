/*
 * Gives a fuzz process a private scratch directory whose name carries its pid. The constructor
 * picks a root, sweeps out directories whose pid no longer exists, and only then makes its own;
 * the other members work beneath that path. Failures to make, empty or fill it end in FuzzFailure,
 * which aborts, so the destructor does not run then and the sweep has to catch up later.
 */
#include "FuzzFolder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path ScratchRoot() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path(ec);
}

constexpr std::string_view PREFIX = "bubbles-fuzz-";

/// A run that ended on a finding aborts without removing its folder; the next one clears it away.
void RemoveFoldersOfEndedRuns(const fs::path& root) {
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(PREFIX)) continue;
        // bubbles-fuzz-<purpose>-<pid>-XXXXXX
        const size_t pidEnd = name.rfind('-');
        // Parsed from the right because a purpose may itself hold hyphens: in
        // bubbles-fuzz-formation-draft-4242-Ab12Cd the last hyphen ends the pid and the one before
        // it starts it.
        const size_t pidStart = pidEnd == std::string::npos ? std::string::npos : name.rfind('-', pidEnd - 1);
        // A name with too few parts finds its second hyphen inside the prefix: bubbles-fuzz-store
        // gives 7, below the prefix's 13, and is left alone.
        if (pidStart == std::string::npos || pidStart < PREFIX.size()) continue;
        const long pid = std::strtol(name.c_str() + pidStart + 1, nullptr, 10);
        // Signal 0 only asks whether the process exists. Zero and negative pids would address
        // process groups, and an error such as EPERM means a live process of another user, so only
        // ESRCH allows removal.
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

}  // namespace

FuzzFolder::FuzzFolder(std::string_view purpose) {
    const fs::path root = ScratchRoot();
    RemoveFoldersOfEndedRuns(root);
    std::string pattern =
        (root / (std::string(PREFIX) + std::string(purpose) + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so the pattern must be writable and afterwards holds the
    // real path.
    if (!::mkdtemp(pattern.data())) FuzzFailure("cannot make a scratch folder like " + pattern);
    _path = pattern;
}

FuzzFolder::~FuzzFolder() {
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

void FuzzFolder::Clear() const {
    std::error_code ec;
    for (fs::directory_iterator it(_path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code removeError;
        fs::remove_all(it->path(), removeError);
        if (removeError) FuzzFailure("cannot clear " + it->path().string() + ": " + removeError.message());
    }
    // A failed open or step also ends the loop, so this tells it apart from reaching the end.
    if (ec) FuzzFailure("cannot list " + _path.string() + ": " + ec.message());
}

void FuzzFolder::Write(const fs::path& relative, std::string_view bytes) const {
    const fs::path target = _path / relative;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so a late write error shows in the test below, as does a parent folder that
    // could not be made.
    out.close();
    if (!out) FuzzFailure("cannot write " + target.string());
}

void FuzzFolder::CopyFromSource(const fs::path& from, const fs::path& relative) const {
    const fs::path target = _path / relative;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::copy(fs::path(BUBBLES_SOURCE_DIR) / from, target,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) FuzzFailure("cannot copy " + from.string() + " from the source tree: " + ec.message());
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string FuzzFolder::Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FuzzFailure(const std::string& what) {
    std::fprintf(stderr, "\n== fuzz finding: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}
