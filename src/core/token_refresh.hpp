#pragma once
// Renewal of the access token with the stored refresh token ("/user/refresh").

#include <chrono>
#include <string>
#include <string_view>

#include "core/api_base_url.hpp"
#include "core/credential_store.hpp"
#include "core/expected.hpp"

namespace velmirano {

struct RefreshSettings {
    std::string api_base_url = std::string(default_api_base_url());
    /// A backend that never answers must not keep the call pending forever.
    std::chrono::milliseconds timeout{30'000};
};

/// The `access_token` text of a renewal reply; the failure describes what is wrong with it
/// without quoting it.
Expected<std::string> parse_refresh_response(std::string_view body);

/// POSTs {"refresh_token": …} to the backend, stores the new access token (keeping the refresh
/// token and user) and answers it. Errors: "Failed to lock auth state", "No auth data found",
/// "Failed to refresh token: …", "Refresh token failed with status: …",
/// "Failed to parse refresh response: …".
Expected<std::string> refresh_access_token(CredentialStore& store,
                                           const RefreshSettings& settings = {});

}  // namespace velmirano
