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

inline constexpr long long kMaxLoginFailures = 10;
/// Per client address: high enough for an office behind one address, low enough to stop one
/// client from trying many addresses.
inline constexpr long long kMaxClientLoginFailures = 50;

/// Counts a sign-in attempt under `key` (an e-mail key, or `client_login_key`) as failed until
/// it is cleared or taken back, in one step with the check: false (nothing counted) when the key
/// already has `max_failures` failures in the last 15 minutes. Parallel attempts wait for each
/// other.
bool begin_login_attempt(storage::Session& s, const std::string& key, Instant now,
                         long long max_failures = kMaxLoginFailures);
/// The key under which the attempts of one client address are counted; never an e-mail key.
std::string client_login_key(const std::string& client_address);
/// A successful sign-in takes back the attempt it counted at `attempted` under the client's key
/// (other failures of that client still count).
void take_back_login_attempt(storage::Session& s, const std::string& key, Instant attempted);
/// Drops the failures and locks of every address that no longer count. Runs in a transaction of
/// its own, so that it never waits while holding an address's lock.
void forget_stale_login_attempts(storage::Session& s, Instant now);
/// A successful sign-in forgets the address's failures.
void clear_login_failures(storage::Session& s, const std::string& email_key);

}  // namespace velmirano::domain
