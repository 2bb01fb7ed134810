/*
 * Serves the account routes: signing up, signing in, renewing an access token, signing out, and
 * reading or changing one's own profile. Handlers that take a body read its fields first and
 * return the first failure before touching the database. Results leave a database session through
 * captured variables, and the reply is built after the session ends. Refusals pair a fixed code
 * for programs with a Portuguese sentence for people.
 */
#include "app/sign_in.hpp"
#include "app/sign_up_limit.hpp"
#include "auth/password.hpp"
#include "domain/sessions.hpp"
#include "domain/users.hpp"
#include "http/json_body.hpp"
#include "routes/api.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;

// Declared early so that the route table can come first; the bodies follow in the same unnamed
// namespace, reopened below.
Response register_user(Api& api, Request& req);
Response login(Api& api, Request& req);
Response refresh(Api& api, Request& req);
Response logout(Api& api, Request& req);
Response get_user(Api& api, Request& req);
Response update_me(Api& api, Request& req);

}  // namespace

void add_account_routes(http::Router& router, Api& api) {
    using http::Access;
    // Password hashing is slow on purpose.
    router.add("POST", "/user", Access::anyone, bind_api(api, register_user), http::Work::computes);
    router.add("POST", "/user/login", Access::anyone, bind_api(api, login), http::Work::computes);
    // Open to anyone because the caller's access token may have run out by now; the refresh token
    // in the body is what gets checked.
    router.add("POST", "/user/refresh", Access::anyone, bind_api(api, refresh));
    router.add("POST", "/user/logout", Access::anyone, bind_api(api, logout));
    // This handler and update_me act on req.user_id, so both need a signed-in caller.
    router.add("GET", "/user/{id}", Access::signed_in, bind_api(api, get_user));
    router.add("PATCH", "/user", Access::signed_in, bind_api(api, update_me));
}

namespace {

// Sign-ups and sign-ins counted against one address share one answer.
Response too_many_attempts_from_client() {
    return http::error_response(429, "TOO_MANY_ATTEMPTS",
                                "Muitas tentativas de entrar a partir desta rede. Aguarde "
                                "alguns minutos e tente de novo.");
}

// Turns a sign-in error into a reply. The two limits share a code and differ in their text. Wrong
// credentials leave the switch for the 401 at the end, which does not say whether the e-mail or
// the password was wrong.
Response sign_in_refused(app::SignInError e) {
    switch (e) {
        case app::SignInError::too_many_for_email:
            return http::error_response(429, "TOO_MANY_ATTEMPTS",
                                        "Muitas tentativas de entrar com este e-mail. Aguarde "
                                        "alguns minutos e tente de novo.");
        case app::SignInError::too_many_for_client:
            return too_many_attempts_from_client();
        case app::SignInError::wrong_credentials:
            break;
    }
    return http::error_response(401, "INVALID_CREDENTIALS", "E-mail ou senha incorretos.");
}

// POST /user
Response register_user(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string name = trim(in.required_name("name"));
    std::string email = trim(in.required_text("email"));
    // Unlike the name and e-mail, the password is not trimmed: spaces at its ends are part of it.
    std::string password = in.required_text("password");
    auto bio = in.optional_text("bio");
    // One check covers all the reads above, so none of the values may be used before it.
    if (in.failure()) return *in.failure();
    if (name.empty()) return http::bad_request("Informe seu nome.", "INVALID_NAME");
    if (!is_email(email)) return http::bad_request("Informe um e-mail válido.", "INVALID_EMAIL");
    // Counting bytes with size() would be too lenient, since "ééé" already takes six bytes in
    // UTF-8. Exactly 6 is accepted.
    if (utf8_length(password) < 6)
        return http::bad_request("A senha deve ter pelo menos 6 caracteres.", "INVALID_PASSWORD");
    // Asked after the field checks, so a malformed request returns before reaching the limit, and
    // before the hash, so a refused sign-up does not cost that slow work.
    if (!app::admit_sign_up(api.db, req.client_address, api.sign_up_limit, now_instant()))
        return too_many_attempts_from_client();

    std::string now = format_instant(now_instant());
    // Filled by position, so the order must follow the fields of domain::User. The password is
    // hashed here, outside the write below, which keeps the slow step out of the database session.
    domain::User user{new_uuid(),   name,         email,        auth::hash_password(password),
                      bio,          std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt, now,          now};
    bool created = false;
    // The insert itself reports a taken e-mail by returning false; there is no earlier lookup
    // whose answer could be out of date by the time of the write.
    api.db.write([&](storage::Session& s) { created = domain::insert_user(s, user); });
    if (!created) return http::conflict("EMAIL_TAKEN", "Já existe uma conta com este e-mail.");
    return http::created(domain::registered_json(user));
}

// POST /user/login
Response login(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string email = in.required_text("email");
    std::string password = in.required_text("password");
    if (in.failure()) return *in.failure();

    auto signed_in = app::sign_in_with_password(api.db, api.tokens, email, password,
                                                req.client_address, now_instant());
    // The error must be handled first, because the tokens and user exist only in a successful
    // result.
    if (!signed_in) return sign_in_refused(signed_in.error());
    return http::ok({{"access_token", signed_in->access_token},
                     {"refresh_token", signed_in->refresh_token},
                     {"user", domain::summary_json(signed_in->user)}});
}

// POST /user/refresh
Response refresh(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string token = in.required_text("refresh_token");
    if (in.failure()) return *in.failure();
    // One reading of the clock serves both the check of the refresh token and the issue of the new
    // access token.
    auto now = now_instant();
    std::optional<std::string> owner;
    api.db.read([&](storage::Session& s) { owner = domain::refresh_token_owner(s, token, now); });
    if (!owner)
        return http::error_response(401, "INVALID_REFRESH_TOKEN",
                                    "Sua sessão expirou. Entre novamente.");
    // Only an access token is returned, so the client goes on using the refresh token it sent.
    return http::ok({{"access_token", api.tokens.issue(*owner, now)}});
}

// POST /user/logout: the refresh token is the credential, so a sign-out works with an expired
// access token too; revoking an unknown or already revoked token is not an error.
Response logout(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string token = in.required_text("refresh_token");
    if (in.failure()) return *in.failure();
    api.db.write([&](storage::Session& s) { domain::revoke_refresh_token(s, token); });
    return http::no_content();
}

// GET /user/{id}: only one's own profile; any other id looks like a missing one.
Response get_user(Api& api, Request& req) {
    // Compared before any database read, so another person's id gets the same reply whether or not
    // that account exists.
    if (req.param("id") != req.user_id) return http::not_found("Usuário não encontrado.");
    std::optional<domain::User> user;
    api.db.read([&](storage::Session& s) { user = domain::find_user(s, req.user_id); });
    // A signed-in id can still have no user; the text matches the refusal above.
    if (!user) return http::not_found("Usuário não encontrado.");
    return http::ok(domain::profile_json(*user));
}

// PATCH /user
Response update_me(Api& api, Request& req) {
    http::JsonBody in(req);
    // A new field has to be listed here as well as read below.
    in.only({"name", "bio", "startTime", "endTime"});
    auto name = in.patch_name("name");
    auto bio = in.patch_text("bio");
    auto start = in.patch_time_of_day("startTime");
    auto end = in.patch_time_of_day("endTime");
    if (in.failure()) return *in.failure();
    domain::ProfileChanges changes;
    // A field left out is not present and stays unchanged. A name that was sent must have a value:
    // null or only spaces is refused, as at sign-up.
    if (name.present) {
        if (!name.value || trim(*name.value).empty())
            return http::bad_request("Informe seu nome.", "INVALID_NAME");
        changes.name = trim(*name.value);
    }
    // Passed on as sent, without the check for a missing value that the name gets.
    if (bio.present) changes.bio = bio.value;
    if (start.present) changes.start_time = start.value;
    if (end.present) changes.end_time = end.value;

    std::optional<domain::User> user;
    api.db.write([&](storage::Session& s) {
        // Called even when no field was sent. An empty result means there is no such user, and
        // becomes the 404 below.
        user = domain::update_profile(s, req.user_id, changes, format_instant(now_instant()));
    });
    if (!user) return http::not_found("Usuário não encontrado.");
    return http::ok(domain::profile_json(*user));
}

}  // namespace

}  // namespace velmirano::routes
