#pragma once
// Refresh tokens (kept only as hashes) and the brake on repeated failed sign-ins.

#include <optional>
#include <string>

#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::domain {

/// Makes a refresh token for the user, valid for 30 days, and answers it in the clear (once).
std::string issue_refresh_token(storage::Session& s, const std::string& user_id, Instant now);
/// The user a live refresh token belongs to.
std::optional<std::string> refresh_token_owner(storage::Session& s, const std::string& token,
                                               Instant now);

/// How many sign-ins failed for this address in the last 15 minutes.
long long recent_login_failures(storage::Session& s, const std::string& email_key, Instant now);
void record_login_failure(storage::Session& s, const std::string& email_key, Instant now);
void clear_login_failures(storage::Session& s, const std::string& email_key, Instant now);

inline constexpr long long kMaxLoginFailures = 10;

}  // namespace velmirano::domain
