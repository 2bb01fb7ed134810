#pragma once
// What the server remembers of Google: consent states awaiting their callback, each user's
// calendar link (the refresh token, sealed) and the chosen calendars.

#include <optional>
#include <string>
#include <vector>

#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::domain {

inline constexpr const char* kPurposeSignIn = "sign_in";
inline constexpr const char* kPurposeCalendar = "calendar";

struct PendingConsent {
    std::string code_verifier;
    std::optional<std::string> user_id;  // the caller who asked for a calendar link
};

/// Remembers a consent for 10 minutes. A sign-in's consent carries the poll secret of the client
/// that started it.
void save_consent(storage::Session& s, const std::string& state, const std::string& purpose,
                  const std::optional<std::string>& user_id, const std::string& verifier,
                  Instant now, const std::optional<std::string>& poll_secret = std::nullopt);
/// A live consent of that purpose that has not been answered yet.
std::optional<PendingConsent> pending_consent(storage::Session& s, const std::string& state,
                                              const std::string& purpose, Instant now);
/// Records who signed in through that consent (sign-in) or drops it (calendar).
void finish_consent(storage::Session& s, const std::string& state,
                    const std::optional<std::string>& signed_in_user);
/// The user a finished sign-in belongs to, exactly once and only to the holder of its poll
/// secret: the state is gone afterwards.
std::optional<std::string> take_finished_sign_in(storage::Session& s, const std::string& state,
                                                 const std::string& poll_secret, Instant now);

/// The account that signs in with this Google identity, linking or creating one when needed.
/// Nothing when the address belongs to an account and Google has not verified it.
std::optional<std::string> user_for_google_identity(storage::Session& s, const std::string& subject,
                                                    const std::string& email, bool email_verified,
                                                    const std::string& name, Instant now);

void save_link(storage::Session& s, const std::string& user_id,
               const std::string& sealed_refresh_token, Instant now);
std::optional<std::string> find_link(storage::Session& s, const std::string& user_id);
void delete_link(storage::Session& s, const std::string& user_id);

std::vector<std::string> selected_calendars(storage::Session& s, const std::string& user_id);
void select_calendars(storage::Session& s, const std::string& user_id,
                      const std::vector<std::string>& ids);

}  // namespace velmirano::domain
