#pragma once
// Which velmirano-server program belongs to this app.

#include <filesystem>
#include <optional>
#include <vector>

namespace velmirano::local_server {

inline constexpr const char* kServerProgramName = "velmirano-server";

/// Where the server of the app at `app_program` may be, in order: beside the app (an installed
/// app, /usr/bin), then, for an app inside the build tree `build_root`, that build's server.
/// `build_root` may be empty (no build tree known).
std::vector<std::filesystem::path> server_program_candidates(
    const std::filesystem::path& app_program, const std::filesystem::path& build_root);

/// The first candidate that is an executable file.
std::optional<std::filesystem::path> find_server_program(
    const std::vector<std::filesystem::path>& candidates);

}  // namespace velmirano::local_server
