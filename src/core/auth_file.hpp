#pragma once
// The credential file "auth_data.json": where it lives, and reading, atomically replacing and
// deleting it. Callers that write concurrently must serialise (CredentialStore does).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/auth_data.hpp"
#include "core/expected.hpp"

namespace velmirano {

/// Reads one environment variable; the default consults the process environment (and, for an
/// unset HOME, the user database).
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

std::optional<std::string> process_env(const char* name);

/// The per-user application-data folder: "$XDG_DATA_HOME" (when absolute) or "~/.local/share" on
/// Linux, "~/Library/Application Support" on macOS; nothing when it cannot be named.
std::optional<std::filesystem::path> user_data_dir(const EnvLookup& env = process_env);

/// The data folder + "com.zandrel.dev" + "auth_data.json", or "auth_data.json" directly in the
/// temporary folder when no data folder can be named.
std::filesystem::path get_auth_file_path(const EnvLookup& env = process_env);

/// None when the file does not exist; "Failed to read auth data: …" or
/// "Failed to parse auth data: …" when it cannot be used.
Expected<std::optional<AuthData>> load_auth_data_from_file(const std::filesystem::path& file);

/// Creates the missing folders (0700), then replaces the file (0600) through a synced temporary
/// file and a rename, so the file is always absent or one complete record.
/// Errors: "Failed to create directory: …", "Failed to serialize auth data: …",
/// "Failed to write auth data: …".
Expected<void> save_auth_data_to_file(const std::filesystem::path& file, const AuthData& data);

/// Deletes the file if present; "Failed to remove auth data file: …" when that fails.
Expected<void> clear_auth_data_file(const std::filesystem::path& file);

}  // namespace velmirano
