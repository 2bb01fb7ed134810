#include "local_server/server_program.hpp"

#include <unistd.h>

#include <algorithm>

namespace velmirano::local_server {

std::vector<std::filesystem::path> server_program_candidates(
    const std::filesystem::path& app_program, const std::filesystem::path& build_root) {
    std::vector<std::filesystem::path> candidates{app_program.parent_path() / kServerProgramName};
    if (build_root.empty()) return candidates;
    // Only an app that lives in that build tree is a development build of it; an installed copy
    // carries the same setting but must never reach into a build folder.
    const auto root = build_root.lexically_normal();
    const auto app = app_program.lexically_normal();
    const auto [in_root, in_app] = std::mismatch(root.begin(), root.end(), app.begin(), app.end());
    const bool inside =
        in_root == root.end() || (std::next(in_root) == root.end() && in_root->empty());
    if (inside) candidates.push_back(root / "server" / kServerProgramName);
    return candidates;
}

std::optional<std::filesystem::path> find_server_program(
    const std::vector<std::filesystem::path>& candidates) {
    for (const auto& candidate : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace velmirano::local_server
