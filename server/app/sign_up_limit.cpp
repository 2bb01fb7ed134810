#include "app/sign_up_limit.hpp"

#include "domain/sessions.hpp"

namespace velmirano::app {

bool admit_sign_up(storage::Database& db, const std::string& client_address, long long limit,
                   Instant now) {
    if (limit <= 0) return true;
    // Sign-ups share the sign-in attempts' table and window under a key of their own.
    db.write([&](storage::Session& s) { domain::forget_stale_login_attempts(s, now); });
    bool admitted = false;
    db.write([&](storage::Session& s) {
        admitted = domain::begin_login_attempt(s, "Sign-up " + client_address, now, limit);
    });
    return admitted;
}

}  // namespace velmirano::app
