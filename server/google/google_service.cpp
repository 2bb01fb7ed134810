/*
 * Hands out access tokens per user, from memory while they last and otherwise by opening the
 * sealed refresh token and asking Google. The mutex guards only the cache and is not held during
 * the request, so a slow refresh does not block other users.
 */
#include "google/google_service.hpp"

#include <cstdio>

namespace velmirano::google {

void log_failure(const char* what, const std::string& detail) {
    std::fprintf(stderr, "google %s: %s\n", what, detail.c_str());
}

TokenOutcome GoogleService::access_token(const std::string& user_id,
                                         const std::string& sealed_refresh_token) {
    // Taken before the request, so the time spent waiting counts against the token's lifetime:
    // 3600 seconds are cached as 3540 from here. A lifetime of 60 or less expires at once.
    auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(user_id); it != cache_.end() && it->second.expires > now)
            return {GoogleTokens{it->second.token, {}, 0}, TokenFailure::other, {}};
    }
    auto refresh = box_.open(sealed_refresh_token);
    if (!refresh)
        return {std::nullopt, TokenFailure::invalid_grant, "stored Google token cannot be opened"};
    auto outcome = refresh_access(settings_, *refresh);
    if (outcome.tokens) {
        // Renew a minute early so a token never expires between the cache and Google.
        auto lifetime =
            std::chrono::seconds(std::max<long long>(outcome.tokens->expires_in - 60, 0));
        std::lock_guard lock(mutex_);
        cache_[user_id] = {outcome.tokens->access_token, now + lifetime};
    }
    return outcome;
}

void GoogleService::forget(const std::string& user_id) {
    std::lock_guard lock(mutex_);
    cache_.erase(user_id);
}

}  // namespace velmirano::google
