#pragma once
// Google as the routes see it: the settings, the key that seals stored refresh tokens, and a
// short-lived cache of access tokens (the only state a server keeps; losing it costs a refresh).

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "google/google_settings.hpp"
#include "google/oauth.hpp"
#include "google/token_box.hpp"

namespace velmirano::google {

/// One line on the server's log about a Google call that failed; never a token.
void log_failure(const char* what, const std::string& detail);

class GoogleService {
  public:
    GoogleService(GoogleSettings settings, TokenBox box)
        : settings_(std::move(settings)), box_(std::move(box)) {}

    const GoogleSettings& settings() const { return settings_; }
    /// Fixes where browsers reach this server once its port is known; only before serving.
    void set_public_url(std::string url) { settings_.public_url = std::move(url); }
    const TokenBox& box() const { return box_; }

    /// An access token for the user's link, from the cache or by refreshing with Google.
    TokenOutcome access_token(const std::string& user_id, const std::string& sealed_refresh_token);
    void forget(const std::string& user_id);

  private:
    struct Cached {
        std::string token;
        std::chrono::steady_clock::time_point expires;
    };
    GoogleSettings settings_;
    TokenBox box_;
    std::mutex mutex_;
    std::unordered_map<std::string, Cached> cache_;
};

}  // namespace velmirano::google
