#pragma once
// Everything the host is configured with, fixed at build time: identity, the two windows, where
// the UI comes from, the update channel and what pages may call of the shell.

#include <span>
#include <string>
#include <vector>

#include "app/ui_files.hpp"
#include "bridge/permissions.hpp"
#include "bridge/shell_services.hpp"
#include "core/expected.hpp"
#include "shell/shell.hpp"

namespace velmirano::app {

struct Options {
    bool automation = false;  ///< `--automation`: let WebDriver drive the windows
};

/// Reads the command line; unknown arguments are left to the toolkit.
Options parse_options(int argc, char** argv);

/// What an executable is built as: its version, its backend and its update channel (empty: no
/// channel).
struct BuildSettings {
    std::string version;
    std::string api_base_url;       ///< the backend the host and the pages talk to
    std::string update_endpoint;    ///< the manifest URL (path ending "/latest.json")
    std::string update_public_key;  ///< minisign public key, Base64 of the key file
};

struct UpdateChannel {
    std::vector<std::string> endpoints;  ///< update manifest URLs (path ending "/latest.json")
    std::string public_key;              ///< minisign public key, Base64 of the key file
};

struct AppContext {
    bridge::AppIdentity identity;
    shell::ShellConfig shell;
    /// Empty in a development build, which loads the UI from `shell.origin` instead.
    std::span<const EmbeddedFile> ui_files;
    UpdateChannel updates;
    bridge::PermissionSet permissions;
};

/// The bundle identifier: the per-user data folder's name and the app's id in the user session.
inline constexpr const char* kBundleIdentifier = "com.zandrel.dev";

/// The scheme and host the embedded UI is served from.
inline constexpr const char* kAppScheme = "velmirano";
inline constexpr const char* kAppOrigin = "velmirano://app";

/// The main window and the focus window, in the order they are created.
std::vector<shell::WindowConfig> window_table();

/// Builds the whole configuration; fails when the build carries no usable UI.
Expected<AppContext> build_app_context(const Options& options, const BuildSettings& build);

}  // namespace velmirano::app
