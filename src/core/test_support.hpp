#pragma once
// Helpers shared by the core's tests: a private temporary folder, file access, captured
// warnings.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/credential_store.hpp"

namespace velmirano::testing {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::optional<std::string> read_text(const std::filesystem::path& file);
void write_text(const std::filesystem::path& file, std::string_view text);
/// The permission bits of `path` (e.g. 0600).
unsigned mode_of(const std::filesystem::path& path);

/// Collects warning lines from any thread.
class Warnings {
  public:
    WarningSink sink();
    std::vector<std::string> lines() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace velmirano::testing
