/*
 * Keeps the database side of Google sign-in and calendar linking. A consent starts as a row
 * written by save_consent, is read by pending_consent when its state comes back and is closed by
 * finish_consent. A finished sign-in leaves its row behind until take_finished_sign_in collects
 * the user with the poll secret, once. user_for_google_identity turns a Google identity into a
 * local user, and the remaining functions hold each user's sealed refresh token and chosen
 * calendars.
 */
#include "domain/google_links.hpp"

#include "auth/secrets.hpp"
#include "domain/users.hpp"
#include "util/ids.hpp"

namespace velmirano::domain {

void save_consent(storage::Session& s, const std::string& state, const std::string& purpose,
                  const std::optional<std::string>& user_id, const std::string& verifier,
                  Instant now, const std::optional<std::string>& poll_secret) {
    // Expired states are of no use to anyone; clear them while we are here.
    s.execute("DELETE FROM oauth_states WHERE expires_at <= $1", {format_instant(now)});
    // The row lives 10 minutes: one saved at 12:00 can be used until just before 12:10. Only a
    // hash of the poll secret is kept, so the caller must hold on to the secret itself; without
    // one the column stays NULL.
    s.execute(
        "INSERT INTO oauth_states (state, purpose, user_id, code_verifier, created_at, expires_at, "
        "poll_secret_hash) VALUES ($1, $2, $3, $4, $5, $6, $7)",
        {state, purpose, user_id, verifier, format_instant(now),
         format_instant(now + std::chrono::minutes(10)),
         poll_secret ? std::optional(auth::sha256_hex(*poll_secret)) : std::nullopt});
}

// The purpose must match too, so a state made for one purpose cannot finish another. Once
// finish_consent has run, the state is no longer found here, whether its row was marked or
// deleted.
std::optional<PendingConsent> pending_consent(storage::Session& s, const std::string& state,
                                              const std::string& purpose, Instant now) {
    auto row = s.query_one(
        "SELECT code_verifier, user_id FROM oauth_states WHERE state = $1 AND purpose = $2 AND "
        "expires_at > $3 "
        "AND signed_in_user_id IS NULL",
        {state, purpose, format_instant(now)});
    if (!row) return std::nullopt;
    return PendingConsent{row->text(0), row->at(1)};
}

void finish_consent(storage::Session& s, const std::string& state,
                    const std::optional<std::string>& signed_in_user) {
    // With a user, the row stays so that a poll can pick up the result; without one, nothing is
    // left to collect and the row goes.
    if (signed_in_user)
        s.execute("UPDATE oauth_states SET signed_in_user_id = $2 WHERE state = $1",
                  {state, *signed_in_user});
    else
        s.execute("DELETE FROM oauth_states WHERE state = $1", {state});
}

std::optional<std::string> take_finished_sign_in(storage::Session& s, const std::string& state,
                                                 const std::string& poll_secret, Instant now) {
    // An empty secret is turned away before hashing, because empty text has a digest too and could
    // match a stored one.
    if (poll_secret.empty()) return std::nullopt;
    auto row = s.query_one(
        "SELECT signed_in_user_id FROM oauth_states WHERE state = $1 AND purpose = $2 AND "
        "expires_at > $3 AND signed_in_user_id IS NOT NULL AND poll_secret_hash = $4",
        {state, kPurposeSignIn, format_instant(now), auth::sha256_hex(poll_secret)});
    // No row can mean an unknown or expired state, a sign-in not finished yet or a wrong secret;
    // the caller gets the same answer for each.
    if (!row) return std::nullopt;
    // Deleting decides the race between two polls: only the one that removed the row answers.
    if (s.execute("DELETE FROM oauth_states WHERE state = $1 AND signed_in_user_id IS NOT NULL",
                  {state}) == 0)
        return std::nullopt;
    return row->text(0);
}

std::optional<std::string> user_for_google_identity(storage::Session& s, const std::string& subject,
                                                    const std::string& email, bool email_verified,
                                                    const std::string& name, Instant now) {
    // The subject is tried first, so a user who is already linked is found even after the email
    // address at Google has changed.
    if (auto row = s.query_one("SELECT id FROM users WHERE google_subject = $1", {subject}))
        return row->text(0);
    auto link = [&](const User& existing) -> std::optional<std::string> {
        // Linking an existing account on an unverified address would hand it to whoever typed it.
        if (!email_verified) return std::nullopt;
        s.execute("UPDATE users SET google_subject = $2, updated_at = $3 WHERE id = $1",
                  {existing.id, subject, format_instant(now)});
        return existing.id;
    };
    if (auto existing = find_user_by_email(s, email)) return link(*existing);
    std::string stamp = format_instant(now);
    // Without a name, the part of the address before the @ is used, so one that begins "ana@"
    // gives "ana".
    User u{new_uuid(),   name.empty() ? email.substr(0, email.find('@')) : name,
           email,        std::nullopt,
           std::nullopt, std::nullopt,
           std::nullopt, std::nullopt,
           std::nullopt, stamp,
           stamp};
    if (!insert_user(s, u)) {
        // The address was signed up for meanwhile.
        auto existing = find_user_by_email(s, email);
        return existing ? link(*existing) : std::nullopt;
    }
    // The subject is written separately after the insert; from then on the first lookup above
    // finds this account.
    s.execute("UPDATE users SET google_subject = $2 WHERE id = $1", {u.id, subject});
    return u.id;
}

void save_link(storage::Session& s, const std::string& user_id, const std::string& sealed,
               Instant now) {
    std::string stamp = format_instant(now);
    bump_data_version(s, user_id);
    // Updates first and inserts only when no row was changed, so linking again replaces the token
    // but keeps created_at. The token is stored as given, so it must arrive already sealed.
    if (s.execute(
            "UPDATE google_links SET refresh_token_sealed = $2, updated_at = $3 WHERE user_id = $1",
            {user_id, sealed, stamp}) == 0)
        s.execute(
            "INSERT INTO google_links (user_id, refresh_token_sealed, created_at, updated_at) "
            "VALUES ($1, $2, $3, $3)",
            {user_id, sealed, stamp});
}

std::optional<std::string> find_link(storage::Session& s, const std::string& user_id) {
    auto row =
        s.query_one("SELECT refresh_token_sealed FROM google_links WHERE user_id = $1", {user_id});
    if (!row) return std::nullopt;
    return row->text(0);
}

// The calendar selection goes with the link, so a later link does not start with the old choice.
void delete_link(storage::Session& s, const std::string& user_id) {
    bump_data_version(s, user_id);
    s.execute("DELETE FROM google_links WHERE user_id = $1", {user_id});
    s.execute("DELETE FROM google_calendar_selection WHERE user_id = $1", {user_id});
}

std::vector<std::string> selected_calendars(storage::Session& s, const std::string& user_id) {
    std::vector<std::string> out;
    for (const auto& row : s.query("SELECT calendar_id FROM google_calendar_selection WHERE "
                                   "user_id = $1 ORDER BY calendar_id",
                                   {user_id}))
        out.push_back(row.text(0));
    return out;
}

// Replaces the whole selection: an empty list leaves nothing selected, and an id that repeats and
// conflicts is skipped instead of failing. The order of ids is not kept, as selected_calendars
// sorts by calendar id.
void select_calendars(storage::Session& s, const std::string& user_id,
                      const std::vector<std::string>& ids) {
    bump_data_version(s, user_id);
    s.execute("DELETE FROM google_calendar_selection WHERE user_id = $1", {user_id});
    for (const auto& id : ids)
        s.execute(
            "INSERT INTO google_calendar_selection (user_id, calendar_id) VALUES ($1, $2) ON "
            "CONFLICT DO NOTHING",
            {user_id, id});
}

}  // namespace velmirano::domain
