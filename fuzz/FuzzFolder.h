#pragma once
#include <filesystem>
#include <string>
#include <string_view>

/// A fuzz process's own scratch folder: made once (on /dev/shm when it can be, so the many small
/// writes and fsyncs of a run cost next to nothing), emptied between inputs by the target, and
/// removed when the process ends normally. Two fuzzers running at once never share one.
class FuzzFolder {
public:
    explicit FuzzFolder(std::string_view purpose);
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

    /// Removes everything inside the folder, keeping the folder.
    void Clear() const;
    /// Writes `bytes` as the file at `relative`, making its folders; aborts when it cannot.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const;
    /// Copies a file or folder of the source tree (`from` relative to it) to `relative` here.
    void CopyFromSource(const std::filesystem::path& from, const std::filesystem::path& relative) const;

    static std::string Read(const std::filesystem::path& path);

private:
    std::filesystem::path _path;
};

/// Ends the run as a finding: libFuzzer keeps the input that led here and prints how to run it again.
[[noreturn]] void FuzzFailure(const std::string& what);
