// Google sign-in: the app starts it, the browser finishes it here, the app polls for the outcome.
#include "auth/secrets.hpp"
#include "domain/google_links.hpp"
#include "domain/sessions.hpp"
#include "domain/users.hpp"
#include "google/oauth.hpp"
#include "routes/api.hpp"
#include "routes/google_common.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;

constexpr std::string_view kPollSecretHeader = "x-poll-secret";

Response init(Api& api, Request&) {
    const auto& g = api.google.settings();
    if (!g.configured()) return google_not_configured();
    std::string state = auth::random_token();
    // The state travels in the consent address (browser history, logs of whoever sees it); the
    // poll secret stays with the client that asked, so only it collects the sign-in.
    std::string poll_secret = auth::random_token();
    auto pkce = google::make_pkce();
    api.db.write([&](storage::Session& s) {
        domain::save_consent(s, state, domain::kPurposeSignIn, std::nullopt, pkce.verifier,
                             now_instant(), poll_secret);
    });
    return http::ok(
        {{"authUrl", google::authorization_url(g, google::Consent::sign_in, state, pkce.challenge)},
         {"state", state},
         {"pollSecret", poll_secret}});
}

Response callback(Api& api, Request& req) {
    auto back = [&](const std::string& query) { return result_page(api, query); };
    std::string state = req.query_value("state");
    auto now = now_instant();
    std::optional<domain::PendingConsent> consent;
    api.db.read([&](storage::Session& s) {
        consent = domain::pending_consent(s, state, domain::kPurposeSignIn, now);
    });
    if (!consent) return back("error=invalid_state");
    if (!req.query_value("error").empty() || req.query_value("code").empty()) {
        api.db.write([&](storage::Session& s) { domain::finish_consent(s, state, std::nullopt); });
        return back("error=access_denied");
    }
    auto tokens = google::exchange_code(api.google.settings(), google::Consent::sign_in,
                                        req.query_value("code"), consent->code_verifier);
    if (!tokens.tokens) {
        google::log_failure("sign-in", tokens.detail);
        return back("error=token_exchange");
    }
    auto identity = google::fetch_identity(api.google.settings(), tokens.tokens->access_token);
    if (!identity || identity->email.empty()) {
        google::log_failure("sign-in", "userinfo unavailable");
        return back("error=token_exchange");
    }
    std::optional<std::string> user;
    bool replayed = false;
    api.db.write([&](storage::Session& s) {
        // Checked again inside the write: two callbacks for one state must not both succeed.
        if (!domain::pending_consent(s, state, domain::kPurposeSignIn, now)) {
            replayed = true;
            return;
        }
        user = domain::user_for_google_identity(s, identity->subject, identity->email,
                                                identity->email_verified, identity->name, now);
        if (user) domain::finish_consent(s, state, user);
    });
    if (replayed) return back("error=invalid_state");
    if (!user) return back("error=email_not_verified");
    return back("login=success");
}

Response poll(Api& api, Request& req) {
    auto now = now_instant();
    std::optional<std::string> user_id;
    std::optional<domain::User> user;
    std::string refresh;
    api.db.write([&](storage::Session& s) {
        user_id = domain::take_finished_sign_in(s, req.param("state"),
                                                req.header(kPollSecretHeader), now);
        if (!user_id) return;
        user = domain::find_user(s, *user_id);
        if (user) refresh = domain::issue_refresh_token(s, *user_id, now);
    });
    if (!user)
        return http::error_response(404, "GOOGLE_LOGIN_PENDING",
                                    "O login com Google ainda não foi concluído.");
    return http::ok({{"access_token", api.tokens.issue(user->id, now)},
                     {"refresh_token", refresh},
                     {"user", domain::summary_json(*user)}});
}

}  // namespace

void add_google_auth_routes(http::Router& router, Api& api) {
    using http::Access;
    router.add("POST", "/user/auth/google/init", Access::anyone, bind_api(api, init));
    router.add("GET", "/user/auth/google/callback", Access::anyone, bind_api(api, callback),
               http::Work::waits);
    router.add("GET", "/user/auth/google/poll/{state}", Access::anyone, bind_api(api, poll));
}

}  // namespace velmirano::routes
