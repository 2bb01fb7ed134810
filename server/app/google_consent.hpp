#pragma once
// The flows that send the user to Google's consent page and take its answer back: signing in with
// Google, and linking the user's Google calendars. A consent's state is good for one answer.

#include <optional>
#include <string>

#include "app/result.hpp"
#include "app/sign_in.hpp"
#include "google/google_service.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

/// Where to send the user, and the state that Google brings back.
struct ConsentStart {
    std::string auth_url;
    std::string state;
    std::string poll_secret;  // sign-in only: the starting client collects the sign-in with it
};

/// What Google sent the browser back with.
struct ConsentReply {
    std::string state;
    std::string code;     // empty when Google sent none
    bool denied = false;  // Google reported an error (the user declined)
};

enum class ConsentError {
    invalid_state,       // unknown or expired state, or one already answered (a replay)
    access_denied,       // the user declined, or Google sent no code
    token_exchange,      // Google refused the code, or gave nothing usable for it
    email_not_verified,  // the address has an account and Google has not verified it
};

/// The error's name, as the page that tells the user how the consent ended reads it.
const char* consent_error_name(ConsentError e);

/// A sign-in consent; nothing when Google is not configured on this server. Only the holder of
/// the poll secret collects the sign-in: the state travels in addresses others may see.
std::optional<ConsentStart> start_google_sign_in(storage::Database& db,
                                                 const google::GoogleSettings& g, Instant now);

/// Signs in the account of the Google identity that consented, linking or creating it, and
/// answers its id. The sign-in waits for `collect_google_sign_in`.
Result<std::string, ConsentError> finish_google_sign_in(storage::Database& db,
                                                        const google::GoogleSettings& g,
                                                        const ConsentReply& reply, Instant now);

/// The session of a finished sign-in, once, to the holder of its poll secret; nothing while the
/// sign-in is pending (or was collected already).
std::optional<SignedIn> collect_google_sign_in(storage::Database& db,
                                               const auth::TokenSigner& tokens,
                                               const std::string& state,
                                               const std::string& poll_secret, Instant now);

/// A consent to read the user's calendars; nothing when Google is not configured.
std::optional<ConsentStart> start_calendar_link(storage::Database& db,
                                                const google::GoogleSettings& g,
                                                const std::string& user_id, Instant now);

/// Keeps the grant of a calendar consent (its refresh token, sealed) as the user's link, and
/// answers whose link it is.
Result<std::string, ConsentError> finish_calendar_link(storage::Database& db,
                                                       google::GoogleService& google,
                                                       const ConsentReply& reply, Instant now);

}  // namespace velmirano::app
