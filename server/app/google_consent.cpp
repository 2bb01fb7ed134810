/*
 * Runs two OAuth code flows with PKCE, one for signing in and one for linking calendars. The start
 * of each stores a random state with the PKCE verifier and puts only the state and the challenge
 * in the address; the finish looks the state up and exchanges the code with that verifier. A
 * calendar link is complete at that point, while a sign-in waits until the client collects it with
 * its poll secret. Google is called between transactions, never inside one.
 */
#include "app/google_consent.hpp"

#include "auth/secrets.hpp"
#include "domain/google_links.hpp"
#include "domain/sessions.hpp"
#include "google/oauth.hpp"

namespace velmirano::app {

// The last case shares the return after the switch, so every path yields a string. Without a
// default label, compilers can warn when an enumerator is added and not handled.
const char* consent_error_name(ConsentError e) {
    switch (e) {
        case ConsentError::invalid_state:
            return "invalid_state";
        case ConsentError::access_denied:
            return "access_denied";
        case ConsentError::token_exchange:
            return "token_exchange";
        case ConsentError::email_not_verified:
            break;
    }
    return "email_not_verified";
}

std::optional<ConsentStart> start_google_sign_in(storage::Database& db,
                                                 const google::GoogleSettings& g, Instant now) {
    if (!g.configured()) return std::nullopt;
    ConsentStart start{{}, auth::random_token(), auth::random_token()};
    auto pkce = google::make_pkce();
    // Stored before the address is handed out, so Google's answer finds its state. No user is
    // recorded, since the account is known only once Google has named the identity.
    db.write([&](storage::Session& s) {
        domain::save_consent(s, start.state, domain::kPurposeSignIn, std::nullopt, pkce.verifier,
                             now, start.poll_secret);
    });
    start.auth_url =
        google::authorization_url(g, google::Consent::sign_in, start.state, pkce.challenge);
    return start;
}

Result<std::string, ConsentError> finish_google_sign_in(storage::Database& db,
                                                        const google::GoogleSettings& g,
                                                        const ConsentReply& reply, Instant now) {
    std::optional<domain::PendingConsent> consent;
    // This only looks the consent up. The state stays pending while Google is asked, and is
    // finished in the write further down.
    db.read([&](storage::Session& s) {
        consent = domain::pending_consent(s, reply.state, domain::kPurposeSignIn, now);
    });
    if (!consent) return fail(ConsentError::invalid_state);
    // A refusal finishes the state too, with no user, so there is no sign-in to collect from it.
    if (reply.denied || reply.code.empty()) {
        db.write(
            [&](storage::Session& s) { domain::finish_consent(s, reply.state, std::nullopt); });
        return fail(ConsentError::access_denied);
    }
    auto tokens =
        google::exchange_code(g, google::Consent::sign_in, reply.code, consent->code_verifier);
    if (!tokens.tokens) {
        google::log_failure("sign-in", tokens.detail);
        return fail(ConsentError::token_exchange);
    }
    auto identity = google::fetch_identity(g, tokens.tokens->access_token);
    if (!identity || identity->email.empty()) {
        google::log_failure("sign-in", "userinfo unavailable");
        return fail(ConsentError::token_exchange);
    }
    std::optional<std::string> user;
    // Tells apart the two ways `user` can stay empty: the state was answered meanwhile, or the
    // identity was not accepted for an account.
    bool replayed = false;
    db.write([&](storage::Session& s) {
        // Checked again inside the write: two callbacks for one state must not both succeed.
        if (!domain::pending_consent(s, reply.state, domain::kPurposeSignIn, now)) {
            replayed = true;
            return;
        }
        user = domain::user_for_google_identity(s, identity->subject, identity->email,
                                                identity->email_verified, identity->name, now);
        // Finished in the same transaction that finds or creates the account, so a sign-in never
        // becomes collectable without its user.
        if (user) domain::finish_consent(s, reply.state, user);
    });
    if (replayed) return fail(ConsentError::invalid_state);
    if (!user) return fail(ConsentError::email_not_verified);
    return std::move(*user);
}

std::optional<SignedIn> collect_google_sign_in(storage::Database& db,
                                               const auth::TokenSigner& tokens,
                                               const std::string& state,
                                               const std::string& poll_secret, Instant now) {
    std::optional<domain::User> user;
    std::string refresh;
    // Taking the sign-in and issuing its refresh token share one transaction, so a failure between
    // them does not use up the sign-in without giving a session.
    db.write([&](storage::Session& s) {
        auto user_id = domain::take_finished_sign_in(s, state, poll_secret, now);
        if (!user_id) return;
        user = domain::find_user(s, *user_id);
        if (user) refresh = domain::issue_refresh_token(s, *user_id, now);
    });
    if (!user) return std::nullopt;
    return SignedIn{*user, tokens.issue(user->id, now), std::move(refresh)};
}

std::optional<ConsentStart> start_calendar_link(storage::Database& db,
                                                const google::GoogleSettings& g,
                                                const std::string& user_id, Instant now) {
    if (!g.configured()) return std::nullopt;
    ConsentStart start{{}, auth::random_token(), {}};
    auto pkce = google::make_pkce();
    // The user is already known here and is stored with the state, so the callback learns from the
    // state alone whose link it is. No poll secret is needed, as nothing is collected later.
    db.write([&](storage::Session& s) {
        domain::save_consent(s, start.state, domain::kPurposeCalendar, user_id, pkce.verifier, now);
    });
    start.auth_url =
        google::authorization_url(g, google::Consent::calendar, start.state, pkce.challenge);
    return start;
}

Result<std::string, ConsentError> finish_calendar_link(storage::Database& db,
                                                       google::GoogleService& google,
                                                       const ConsentReply& reply, Instant now) {
    std::optional<domain::PendingConsent> consent;
    // Unlike a sign-in, the state is used up before the reply is examined, so a denial or a failed
    // exchange also means starting again with a new consent.
    db.write([&](storage::Session& s) {
        // Taken at once: a state links one calendar, once.
        consent = domain::pending_consent(s, reply.state, domain::kPurposeCalendar, now);
        if (consent) domain::finish_consent(s, reply.state, std::nullopt);
    });
    if (!consent || !consent->user_id) return fail(ConsentError::invalid_state);
    if (reply.denied || reply.code.empty()) return fail(ConsentError::access_denied);
    auto tokens = google::exchange_code(google.settings(), google::Consent::calendar, reply.code,
                                        consent->code_verifier);
    // An exchange can succeed without granting a refresh token. The link consists of that token,
    // so there would be nothing to keep.
    if (!tokens.tokens || tokens.tokens->refresh_token.empty()) {
        google::log_failure("calendar link",
                            tokens.tokens ? "no refresh token granted" : tokens.detail);
        return fail(ConsentError::token_exchange);
    }
    std::string sealed = google.box().seal(tokens.tokens->refresh_token);
    const std::string& user_id = *consent->user_id;
    db.write([&](storage::Session& s) { domain::save_link(s, user_id, sealed, now); });
    // An access token cached under an earlier link must not be used for the new one, which may
    // belong to another Google account.
    google.forget(user_id);
    return user_id;
}

}  // namespace velmirano::app
