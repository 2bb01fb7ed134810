/*
 * Signs a user in by counting the attempt against both the e-mail address and the client before
 * the password is checked, then settling the counts and issuing tokens once it proves right.
 */
#include "app/sign_in.hpp"

#include <optional>

#include "auth/password.hpp"
#include "domain/sessions.hpp"

namespace velmirano::app {

Result<SignedIn, SignInError> sign_in_with_password(
    storage::Database& db, const auth::TokenSigner& tokens, std::string_view email,
    std::string_view password, const std::string& client_address, Instant now) {
    std::string key = domain::email_key(email);
    std::string client = domain::client_login_key(client_address);
    std::optional<domain::User> user;
    std::optional<SignInError> refused;
    db.write([&](storage::Session& s) { domain::forget_stale_login_attempts(s, now); });
    db.write([&](storage::Session& s) {
        if (!domain::begin_login_attempt(s, key, now)) {
            refused = SignInError::too_many_for_email;
        } else if (!domain::begin_login_attempt(s, client, now, domain::kMaxClientLoginFailures)) {
            // The client is refused, so the attempt just counted for the address is undone; a
            // blocked client cannot use up an account's attempts.
            domain::take_back_login_attempt(s, key, now);
            refused = SignInError::too_many_for_client;
        } else {
            user = domain::find_user_by_email(s, email);
        }
    });
    if (refused) return fail(*refused);

    // Hashing runs outside any transaction: a slow check holds no connection.
    const std::string* hash = user && user->password_hash ? &*user->password_hash : nullptr;
    if (!auth::verify_password(password, hash)) return fail(SignInError::wrong_credentials);
    SignedIn in{*user, tokens.issue(user->id, now), {}};
    db.write([&](storage::Session& s) {
        domain::clear_login_failures(s, key);
        // Takes back this attempt alone: clearing the client's count would let one good sign-in
        // wipe out its failures on other accounts.
        domain::take_back_login_attempt(s, client, now);
        in.refresh_token = domain::issue_refresh_token(s, user->id, now);
    });
    return in;
}

}  // namespace velmirano::app
