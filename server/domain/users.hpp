#pragma once
// Accounts: the user record, its JSON forms and its storage.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "storage/database.hpp"

namespace velmirano::domain {

struct User {
    std::string id;
    std::string name;
    std::string email;
    std::optional<std::string> password_hash;
    std::optional<std::string> bio;
    std::optional<std::string> time_preferences;
    std::optional<std::string> start_time;
    std::optional<std::string> end_time;
    std::optional<std::string> onboarding_completed_at;
    std::string created_at;
    std::string updated_at;
};

/// The profile as the profile endpoints answer it.
nlohmann::json profile_json(const User& u);
/// The reply of registration.
nlohmann::json registered_json(const User& u);
/// The short form carried with sign-in replies.
nlohmann::json summary_json(const User& u);

/// The key under which e-mail addresses are unique: trimmed, ASCII letters lower-cased.
std::string email_key(std::string_view email);

std::optional<User> find_user(storage::Session& s, const std::string& id);
std::optional<User> find_user_by_email(storage::Session& s, std::string_view email);
/// Stores a new account; false, storing nothing, when the address is taken.
bool insert_user(storage::Session& s, const User& u);

struct ProfileChanges {
    std::optional<std::string> name;
    std::optional<std::optional<std::string>> bio, start_time, end_time;
};
/// Applies the changes and answers the updated user (nothing when the user does not exist).
std::optional<User> update_profile(storage::Session& s, const std::string& id,
                                   const ProfileChanges& c, const std::string& now);

/// Stamps the moment the user finished (or skipped) the first-run set-up.
void mark_onboarding_complete(storage::Session& s, const std::string& id, const std::string& now);

/// Marks that what the user's lists show has changed. Every write that changes tasks, slots,
/// categories, routines or the Google link calls it in its own transaction, so a cached list
/// rendered for the previous number is never answered again, on this server or another one
/// sharing the database. It also takes the user row's write lock until the transaction ends.
void bump_data_version(storage::Session& s, const std::string& user_id);
/// The current number (0 for a new user); nothing when the user does not exist.
std::optional<long long> data_version(storage::Session& s, const std::string& user_id);

}  // namespace velmirano::domain
