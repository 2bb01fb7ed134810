#pragma once
// The update manifest ("latest.json", documented in packaging/README.md) and the decision it
// leads to for the running version and platform.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.hpp"

namespace velmirano::update {

struct PlatformPackage {
    std::string url;
    std::string signature;  ///< the whole minisign signature file, as text
};

struct Manifest {
    std::string version;
    std::string notes;
    std::string pub_date;
    std::map<std::string, PlatformPackage, std::less<>> platforms;
};

struct AvailableUpdate {
    std::string version;
    std::string current_version;
    std::string notes;
    std::string pub_date;
    PlatformPackage package;
};

/// The platform key this build looks up in a manifest ("linux-x86_64", "linux-aarch64").
std::string current_platform();

Expected<Manifest> parse_manifest(std::string_view text);

/// Nothing when the manifest's version is not newer than `current`; a failure when it is newer
/// but has no package for `platform`, or when either version is not a semantic version.
Expected<std::optional<AvailableUpdate>> select_update(const Manifest& manifest,
                                                       std::string_view current,
                                                       std::string_view platform);

}  // namespace velmirano::update
