#pragma once
// Signing in with an e-mail address and a password, under the brakes on repeated failures.

#include <string>
#include <string_view>

#include "app/result.hpp"
#include "auth/jwt.hpp"
#include "domain/users.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

/// A new session: what every way of signing in answers.
struct SignedIn {
    domain::User user;
    std::string access_token;
    std::string refresh_token;
};

enum class SignInError {
    too_many_for_email,   // the address has failed too often lately
    too_many_for_client,  // the client's address has failed too often lately
    wrong_credentials,    // no such account, none with a password, or another password
};

/// Checks the password, which is slow on purpose: call it where waiting is allowed. The attempt
/// counts as a failure, for the e-mail address and for the client's address, until the right
/// password takes it back.
Result<SignedIn, SignInError> sign_in_with_password(storage::Database& db,
                                                    const auth::TokenSigner& tokens,
                                                    std::string_view email,
                                                    std::string_view password,
                                                    const std::string& client_address, Instant now);

}  // namespace velmirano::app
