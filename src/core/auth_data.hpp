#pragma once
// The stored credentials and their two JSON forms: the compact credential file and the value
// `get_auth_data` answers.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/expected.hpp"

namespace velmirano {

struct UserData {
    std::string id;
    std::string name;
    std::string email;
    bool operator==(const UserData&) const = default;
};

struct AuthData {
    std::string token;
    std::string refresh_token;
    UserData user;
    bool operator==(const AuthData&) const = default;
};

/// Value decoder (see core/command_args.hpp) for the `user` argument: `id`, `name` and `email`
/// required texts, other keys ignored.
Expected<UserData> decode_user_data(const nlohmann::json& value);

/// The record as `get_auth_data` answers it: {"token", "refresh_token", "user": {...}}.
nlohmann::json auth_data_to_json(const AuthData& data);

/// The file form: one line, no spaces, keys in the order token, refresh_token, user (id, name,
/// email). Fails only on text that is not valid UTF-8.
Expected<std::string> serialize_auth_data(const AuthData& data);

/// Reads the file form in any key order, ignoring unknown keys; all six fields must be present
/// and be strings. Failure descriptions never quote the text, which holds secrets.
Expected<AuthData> parse_auth_data(std::string_view text);

}  // namespace velmirano
