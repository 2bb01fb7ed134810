#pragma once
// Semantic versions ("0.1.9", "1.0.0-beta.2+build.5") and their precedence, so the host can
// tell whether a published version is newer than the running one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmirano::update {

struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> prerelease;  ///< dot-separated identifiers after "-"
};

/// Accepts MAJOR.MINOR.PATCH with an optional leading "v", an optional "-prerelease" and an
/// optional "+build" (ignored). Anything else is not a version.
std::optional<Version> parse_version(std::string_view text);

/// Negative, zero or positive as `a` precedes, equals or follows `b` by semver precedence.
int compare_versions(const Version& a, const Version& b);

}  // namespace velmirano::update
