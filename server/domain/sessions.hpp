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

/// Ends the session of that refresh token; an unknown one is already over.
void revoke_refresh_token(storage::Session& s, const std::string& token);

/// Counts a sign-in attempt for this address as failed until `clear_login_failures` says
/// otherwise, in one step with the check: false (nothing counted) when the address already has
/// `kMaxLoginFailures` failures in the last 15 minutes. Parallel attempts wait for each other.
bool begin_login_attempt(storage::Session& s, const std::string& email_key, Instant now);
/// Drops the failures and locks of every address that no longer count. Runs in a transaction of
/// its own, so that it never waits while holding an address's lock.
void forget_stale_login_attempts(storage::Session& s, Instant now);
/// A successful sign-in forgets the address's failures.
void clear_login_failures(storage::Session& s, const std::string& email_key);

inline constexpr long long kMaxLoginFailures = 10;

}  // namespace velmirano::domain
