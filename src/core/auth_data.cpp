/*
 * Converts stored credentials to and from JSON. Writing sets the keys one by one in a fixed order;
 * reading parses the text, then decodes field by field and stops at the first that is missing or
 * is not a string, so a record comes back whole or not at all.
 */
#include "core/auth_data.hpp"

#include "core/command_args.hpp"

namespace velmirano {
namespace {

Expected<AuthData> decode_auth_data(const nlohmann::json& value) {
    if (!value.is_object()) return fail(expected_object_reason(value));
    auto token = decode_field(value, "token", decode_text);
    if (!token) return fail(token.error());
    auto refresh_token = decode_field(value, "refresh_token", decode_text);
    if (!refresh_token) return fail(refresh_token.error());
    // The nested decoder's reason gets the outer field in front, as in "field `user`: missing
    // field `email`".
    auto user = decode_field(value, "user", decode_user_data);
    if (!user) return fail(user.error());
    return AuthData{std::move(*token), std::move(*refresh_token), std::move(*user)};
}

}  // namespace

Expected<UserData> decode_user_data(const nlohmann::json& value) {
    if (!value.is_object()) return fail(expected_object_reason(value));
    auto id = decode_field(value, "id", decode_text);
    if (!id) return fail(id.error());
    auto name = decode_field(value, "name", decode_text);
    if (!name) return fail(name.error());
    auto email = decode_field(value, "email", decode_text);
    if (!email) return fail(email.error());
    return UserData{std::move(*id), std::move(*name), std::move(*email)};
}

nlohmann::json auth_data_to_json(const AuthData& data) {
    return {{"token", data.token},
            {"refresh_token", data.refresh_token},
            {"user", {{"id", data.user.id}, {"name", data.user.name}, {"email", data.user.email}}}};
}

Expected<std::string> serialize_auth_data(const AuthData& data) {
    // ordered_json keeps the insertion order, which is the file's key order.
    nlohmann::ordered_json doc;
    doc["token"] = data.token;
    doc["refresh_token"] = data.refresh_token;
    // Indexing a missing key creates it, so user becomes an object here.
    doc["user"]["id"] = data.user.id;
    doc["user"]["name"] = data.user.name;
    doc["user"]["email"] = data.user.email;
    // dump() throws on invalid UTF-8 by default; catching that here turns it into an error value.
    try {
        return doc.dump();
    } catch (const nlohmann::json::type_error&) {
        return fail("a text field is not valid UTF-8");
    }
}

Expected<AuthData> parse_auth_data(std::string_view text) {
    // A syntax error is reported before any field is looked at.
    auto doc = parse_json_text(text);
    if (!doc) return fail(doc.error());
    return decode_auth_data(*doc);
}

}  // namespace velmirano
