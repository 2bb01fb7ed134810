#pragma once
// The signed-in user's credentials: answered from memory, kept in "auth_data.json" across runs.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "core/auth_data.hpp"
#include "core/auth_state.hpp"
#include "core/expected.hpp"

namespace velmirano {

/// Receives one warning line (without the newline); the default writes it to standard error.
using WarningSink = std::function<void(const std::string& line)>;

void warn_to_stderr(const std::string& line);

/// The store operations behind the credential commands. Safe to call from many threads.
///
/// The state lock is held only to copy or replace the credentials. File steps run after it is
/// released, one at a time, in the order of the memory changes they belong to; a step that has
/// been overtaken by a newer change is skipped, so once all calls have returned the file holds
/// what memory holds (unless a file step failed, which is warned about).
class CredentialStore {
  public:
    explicit CredentialStore(std::filesystem::path file, WarningSink warn = warn_to_stderr);

    /// The credentials, loading them from the file while memory is empty.
    Expected<std::optional<AuthData>> get();
    Expected<bool> is_authenticated();
    Expected<void> store(std::string token, std::string refresh_token, UserData user);
    Expected<void> clear();
    /// Replaces the access token of the credentials in memory; "No auth data found" when there
    /// are none (the file is not consulted).
    Expected<void> update_access_token(std::string token);
    /// The stored refresh token; "No auth data found" when memory is empty.
    Expected<std::string> refresh_token();

    const std::filesystem::path& file() const { return file_; }
    AuthState& state() { return state_; }

  private:
    // Brings the file to the state of change `version`: saves `data`, or deletes the file.
    void persist(std::uint64_t version, const std::optional<AuthData>& data);

    AuthState state_;
    std::filesystem::path file_;
    WarningSink warn_;
    std::mutex file_mutex_;
    std::uint64_t persisted_version_ = 0;  // guarded by file_mutex_
    // The last change whose file step is finished; readable without file_mutex_.
    std::atomic<std::uint64_t> settled_version_{0};
};

}  // namespace velmirano
