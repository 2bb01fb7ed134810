/*
 * Keeps two kinds of short-lived sign-in records: refresh tokens, looked up by their hash, and
 * failed attempts, counted per key over a sliding window. An attempt is recorded as a failure by
 * `begin_login_attempt` before its outcome is known, and a successful sign-in removes it
 * afterwards. The caller passes in the current time, and stored times are compared in the form
 * `format_instant` gives them.
 */
#include "domain/sessions.hpp"

#include "auth/secrets.hpp"

namespace velmirano::domain {
namespace {

constexpr auto kRefreshLifetime = std::chrono::days(30);
// Shared by the count and the clean-up, so the clean-up drops only failures that no longer count.
// At 12:00 the limit is 11:45: a failure at exactly 11:45 is deleted and not counted.
constexpr auto kFailureWindow = std::chrono::minutes(15);

}  // namespace

// Only the hash is stored, so the returned text is the one copy of the token and cannot be read
// back later.
std::string issue_refresh_token(storage::Session& s, const std::string& user_id, Instant now) {
    std::string token = auth::random_token();
    s.execute(
        "INSERT INTO refresh_tokens (token_hash, user_id, expires_at, created_at) VALUES ($1, $2, "
        "$3, $4)",
        {auth::sha256_hex(token), user_id, format_instant(now + kRefreshLifetime),
         format_instant(now)});
    return token;
}

// Unknown and expired tokens both give nullopt; a token is already expired at the very instant of
// `expires_at`. Looking it up does not use it up.
std::optional<std::string> refresh_token_owner(storage::Session& s, const std::string& token,
                                               Instant now) {
    auto row =
        s.query_one("SELECT user_id FROM refresh_tokens WHERE token_hash = $1 AND expires_at > $2",
                    {auth::sha256_hex(token), format_instant(now)});
    if (!row) return std::nullopt;
    return row->text(0);
}

void revoke_refresh_token(storage::Session& s, const std::string& token) {
    s.execute("DELETE FROM refresh_tokens WHERE token_hash = $1", {auth::sha256_hex(token)});
}

void forget_stale_login_attempts(storage::Session& s, Instant now) {
    std::string stale = format_instant(now - kFailureWindow);
    s.execute("DELETE FROM login_failures WHERE failed_at <= $1", {stale});
    s.execute("DELETE FROM login_locks WHERE touched_at <= $1", {stale});
}

bool begin_login_attempt(storage::Session& s, const std::string& email_key, Instant now,
                         long long max_failures) {
    std::string stale = format_instant(now - kFailureWindow);
    // Writing the address's row locks it until commit, so the count below and the insert are
    // one step for concurrent attempts on PostgreSQL too.
    s.execute(
        "INSERT INTO login_locks (email_key, touched_at) VALUES ($1, $2) ON CONFLICT (email_key) "
        "DO UPDATE SET touched_at = excluded.touched_at",
        {email_key, format_instant(now)});
    auto row =
        s.query_one("SELECT COUNT(*) FROM login_failures WHERE email_key = $1 AND failed_at > $2",
                    {email_key, stale});
    // With a limit of 10, ten attempts in the window pass and the eleventh is refused. Refused
    // attempts are not recorded, so retrying does not prolong the wait.
    if (row && row->integer(0) >= max_failures) return false;
    // The transaction must be committed even when the sign-in then fails, or the failure is lost
    // from the count.
    s.execute("INSERT INTO login_failures (email_key, failed_at) VALUES ($1, $2)",
              {email_key, format_instant(now)});
    return true;
}

std::string client_login_key(const std::string& client_address) {
    // E-mail keys are lower-cased, so a capital letter keeps the two apart.
    return "Client " + client_address;
}

// Finds the row by its time, so `attempted` must be the same instant that was given to
// `begin_login_attempt`.
void take_back_login_attempt(storage::Session& s, const std::string& key, Instant attempted) {
    s.execute("DELETE FROM login_failures WHERE email_key = $1 AND failed_at = $2",
              {key, format_instant(attempted)});
}

void clear_login_failures(storage::Session& s, const std::string& email_key) {
    s.execute("DELETE FROM login_failures WHERE email_key = $1", {email_key});
}

}  // namespace velmirano::domain
