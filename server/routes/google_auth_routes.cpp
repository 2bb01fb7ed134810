// Google sign-in: the app starts it, the browser finishes it here, the app polls for the outcome.
#include "app/google_consent.hpp"
#include "domain/users.hpp"
#include "routes/api.hpp"
#include "routes/google_common.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;

Response init(Api& api, Request& req);
Response callback(Api& api, Request& req);
Response poll(Api& api, Request& req);

}  // namespace

void add_google_auth_routes(http::Router& router, Api& api) {
    using http::Access;
    // All three are open to anyone, because the caller has no session until `poll` hands out the
    // tokens.
    router.add("POST", "/user/auth/google/init", Access::anyone, bind_api(api, init));
    router.add("GET", "/user/auth/google/callback", Access::anyone, bind_api(api, callback),
               http::Work::waits);
    router.add("GET", "/user/auth/google/poll/{state}", Access::anyone, bind_api(api, poll));
}

namespace {

constexpr std::string_view kPollSecretHeader = "x-poll-secret";

// The browser opens `authUrl`, while the app keeps `state` and `pollSecret`, which it must present
// together to `poll`.
Response init(Api& api, Request&) {
    auto start = app::start_google_sign_in(api.db, api.google.settings(), now_instant());
    if (!start) return google_not_configured();
    return http::ok({{"authUrl", start->auth_url},
                     {"state", start->state},
                     {"pollSecret", start->poll_secret}});
}

// Answers the browser with a page that only reports success. The tokens are not part of it; the
// app collects them through `poll`.
Response callback(Api& api, Request& req) {
    auto user = app::finish_google_sign_in(api.db, api.google.settings(), consent_reply(req),
                                           now_instant());
    if (!user) return consent_refused(api, user.error());
    return result_page(api, "login=success");
}

// The state comes from the path and the secret from a header, which keeps the secret out of the
// URL. Whatever the reason for an empty result, the answer is the same 404, so a client cannot
// tell an unfinished sign-in from an unknown state and simply asks again.
Response poll(Api& api, Request& req) {
    auto in = app::collect_google_sign_in(api.db, api.tokens, req.param("state"),
                                          req.header(kPollSecretHeader), now_instant());
    if (!in)
        return http::error_response(404, "GOOGLE_LOGIN_PENDING",
                                    "O login com Google ainda não foi concluído.");
    return http::ok({{"access_token", in->access_token},
                     {"refresh_token", in->refresh_token},
                     {"user", domain::summary_json(in->user)}});
}

}  // namespace

}  // namespace velmirano::routes
