/*
 * Maps rows of the users table to records and back, and shapes those records into JSON replies.
 * Reads share one column list and one row reader, while sign-in lookups and inserts both derive
 * the address key with the same function, so they agree on what counts as the same address. Each
 * row also holds a counter for the user's lists, which is changed and read apart from the record
 * itself.
 */
#include "domain/users.hpp"

#include "util/text.hpp"

namespace velmirano::domain {
namespace {

// The order here is the contract with from_row, which reads by position: a column added or moved
// needs the same change there and in the order of User's fields.
constexpr const char* kColumns =
    "id, name, email, password_hash, bio, time_preferences, start_time, end_time, "
    "onboarding_completed_at, "
    "created_at, updated_at";

// Columns 3 to 8 may be NULL and are read as optionals; the others are read as plain text.
User from_row(const storage::Row& r) {
    return User{r.text(0), r.text(1), r.text(2), r.at(3),   r.at(4),   r.at(5),
                r.at(6),   r.at(7),   r.at(8),   r.text(9), r.text(10)};
}

// An empty optional becomes JSON null, so the key stays in the reply instead of vanishing.
nlohmann::json nullable(const std::optional<std::string>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json();
}

}  // namespace

nlohmann::json profile_json(const User& u) {
    return {{"id", u.id},
            {"name", u.name},
            {"email", u.email},
            {"bio", nullable(u.bio)},
            {"startTime", nullable(u.start_time)},
            {"endTime", nullable(u.end_time)},
            {"onboardingCompletedAt", nullable(u.onboarding_completed_at)},
            {"createdAt", u.created_at},
            {"updatedAt", u.updated_at}};
}

nlohmann::json registered_json(const User& u) {
    return {{"id", u.id},
            {"name", u.name},
            {"email", u.email},
            {"bio", nullable(u.bio)},
            {"timePreferences", nullable(u.time_preferences)},
            {"createdAt", u.created_at},
            {"updatedAt", u.updated_at}};
}

nlohmann::json summary_json(const User& u) {
    return {{"id", u.id}, {"name", u.name}, {"email", u.email}};
}

// " ANA " and "ana" give the same key, while accented letters keep their case.
std::string email_key(std::string_view email) {
    return ascii_lower(trim(email));
}

std::optional<User> find_user(storage::Session& s, const std::string& id) {
    auto row = s.query_one(std::string("SELECT ") + kColumns + " FROM users WHERE id = $1", {id});
    if (!row) return std::nullopt;
    return from_row(*row);
}

std::optional<User> find_user_by_email(storage::Session& s, std::string_view email) {
    auto row = s.query_one(std::string("SELECT ") + kColumns + " FROM users WHERE email_key = $1",
                           {email_key(email)});
    if (!row) return std::nullopt;
    return from_row(*row);
}

// The address is stored twice: as typed for display, and as the key that find_user_by_email
// searches. A conflict inserts no row, so the count is 0 and the answer false.
bool insert_user(storage::Session& s, const User& u) {
    // A conflict leaves the transaction usable, where a failed insert would end it on PostgreSQL.
    return s.execute(
               "INSERT INTO users (id, name, email, email_key, password_hash, bio, "
               "time_preferences, start_time, end_time, "
               "onboarding_completed_at, created_at, updated_at) VALUES ($1, $2, $3, $4, $5, $6, "
               "$7, $8, $9, $10, $11, $12) ON CONFLICT DO NOTHING",
               {u.id, u.name, u.email, email_key(u.email), u.password_hash, u.bio,
                u.time_preferences, u.start_time, u.end_time, u.onboarding_completed_at,
                u.created_at, u.updated_at}) == 1;
}

std::optional<User> update_profile(storage::Session& s, const std::string& id,
                                   const ProfileChanges& c, const std::string& now) {
    auto user = find_user(s, id);
    if (!user) return std::nullopt;
    if (c.name) user->name = *c.name;
    // The outer optional says whether the field was sent, the inner one its value: a sent null
    // clears the bio, an absent field keeps it. The two times below work the same way.
    if (c.bio) user->bio = *c.bio;
    if (c.start_time) user->start_time = *c.start_time;
    if (c.end_time) user->end_time = *c.end_time;
    user->updated_at = now;
    s.execute(
        "UPDATE users SET name = $2, bio = $3, start_time = $4, end_time = $5, updated_at = $6 "
        "WHERE id = $1",
        {id, user->name, user->bio, user->start_time, user->end_time, now});
    return user;
}

void mark_onboarding_complete(storage::Session& s, const std::string& id, const std::string& now) {
    // Leaves updated_at alone, and a second call replaces the earlier stamp.
    s.execute("UPDATE users SET onboarding_completed_at = $2 WHERE id = $1", {id, now});
}

void bump_data_version(storage::Session& s, const std::string& user_id) {
    // Adding inside the statement, rather than reading and writing back, keeps two concurrent
    // bumps from collapsing into one.
    s.execute("UPDATE users SET data_version = data_version + 1 WHERE id = $1", {user_id});
}

std::optional<long long> data_version(storage::Session& s, const std::string& user_id) {
    auto row = s.query_one("SELECT data_version FROM users WHERE id = $1", {user_id});
    if (!row) return std::nullopt;
    return row->integer(0);
}

}  // namespace velmirano::domain
