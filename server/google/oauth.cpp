/*
 * Carries out the OAuth code flow with PKCE against Google. A caller makes a verifier and
 * challenge, sends the browser to the authorization address with the challenge, then trades the
 * returned code together with the verifier for tokens. Exchange and refresh both end in one reader
 * that sorts replies into tokens or a failure. The access token can then fetch the user's
 * identity.
 */
#include "google/oauth.hpp"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "auth/jwt.hpp"
#include "auth/secrets.hpp"
#include "google/outbound_http.hpp"

namespace velmirano::google {
namespace {

// Turns any reply into an outcome without tokens unless an access token was found. The body is
// parsed without exceptions, since an error page may not be JSON.
TokenOutcome read_token_reply(const OutboundReply& reply) {
    TokenOutcome out;
    auto body = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.status == 0) {
        out.detail = "token request failed: " + reply.error;
        return out;
    }
    if (reply.status < 200 || reply.status > 299) {
        // Google's way of saying the code or refresh token is no longer good. It is told apart
        // because trying again cannot help, unlike a passing server error.
        bool invalid_grant = body.is_object() && body.value("error", "") == "invalid_grant";
        out.failure = invalid_grant ? TokenFailure::invalid_grant : TokenFailure::other;
        out.detail = "token request answered " + std::to_string(reply.status) +
                     (body.is_object() ? " " + body.value("error", "") : "");
        return out;
    }
    if (!body.is_object() || !body.contains("access_token") || !body["access_token"].is_string()) {
        out.detail = "token answer without access_token";
        return out;
    }
    GoogleTokens t;
    t.access_token = body["access_token"];
    // Optional, since a refresh normally answers without a new refresh token; the field then keeps
    // its default.
    if (body.contains("refresh_token") && body["refresh_token"].is_string())
        t.refresh_token = body["refresh_token"];
    if (body.contains("expires_in") && body["expires_in"].is_number_integer())
        t.expires_in = body["expires_in"];
    out.tokens = std::move(t);
    return out;
}

}  // namespace

std::string s256_challenge(std::string_view verifier) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()),
                       verifier.size());
    return auth::base64url(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

// Only the challenge goes into the authorization address. The caller must keep the verifier until
// exchange_code, which proves that both steps come from the same party.
Pkce make_pkce() {
    Pkce p;
    p.verifier = auth::random_token();
    p.challenge = s256_challenge(p.verifier);
    return p;
}

std::string authorization_url(const GoogleSettings& g, Consent consent, const std::string& state,
                              const std::string& challenge) {
    std::map<std::string, std::string> q = {
        {"client_id", g.client_id},    {"response_type", "code"},         {"state", state},
        {"code_challenge", challenge}, {"code_challenge_method", "S256"},
    };
    // Sign-in asks just for identity, while the calendar link asks for read access that outlasts
    // the visit.
    if (consent == Consent::sign_in) {
        q["redirect_uri"] = g.login_redirect_uri();
        q["scope"] = "openid email profile";
    } else {
        q["redirect_uri"] = g.calendar_redirect_uri();
        q["scope"] = "https://www.googleapis.com/auth/calendar.readonly";
        // Offline access is what makes Google issue a refresh token, and forcing the consent
        // screen makes it do so again for a user who has already agreed once.
        q["access_type"] = "offline";
        q["prompt"] = "consent";
        q["include_granted_scopes"] = "true";
    }
    // The configured address may already hold a query, in which case the parameters are appended
    // to it.
    char sep = g.auth_url.find('?') == std::string::npos ? '?' : '&';
    return g.auth_url + sep + form_encode(q);
}

// The consent must be the one given to authorization_url: Google compares this redirect address
// with the one used there and refuses the code if they differ.
TokenOutcome exchange_code(const GoogleSettings& g, Consent consent, const std::string& code,
                           const std::string& verifier) {
    return read_token_reply(post_form(
        g.token_url, {{"grant_type", "authorization_code"},
                      {"code", code},
                      {"code_verifier", verifier},
                      {"client_id", g.client_id},
                      {"client_secret", g.client_secret},
                      {"redirect_uri", consent == Consent::sign_in ? g.login_redirect_uri()
                                                                   : g.calendar_redirect_uri()}}));
}

TokenOutcome refresh_access(const GoogleSettings& g, const std::string& refresh_token) {
    return read_token_reply(post_form(g.token_url, {{"grant_type", "refresh_token"},
                                                    {"refresh_token", refresh_token},
                                                    {"client_id", g.client_id},
                                                    {"client_secret", g.client_secret}}));
}

std::optional<GoogleIdentity> fetch_identity(const GoogleSettings& g,
                                             const std::string& access_token) {
    auto reply = get(g.userinfo_url, access_token);
    if (reply.status != 200) return std::nullopt;
    auto body = nlohmann::json::parse(reply.body, nullptr, false);
    // Without a subject there is nothing stable to recognise the account by, so the reply is
    // refused; a missing e-mail or name merely becomes empty.
    if (!body.is_object() || !body.contains("sub") || !body["sub"].is_string()) return std::nullopt;
    GoogleIdentity id;
    id.subject = body["sub"];
    id.email = body.value("email", "");
    // Only a JSON true counts as verified; a missing field or the string "true" reads as false.
    id.email_verified = body.contains("email_verified") && body["email_verified"].is_boolean() &&
                        body["email_verified"].get<bool>();
    id.name = body.value("name", "");
    return id;
}

void revoke(const GoogleSettings& g, const std::string& token) {
    // The reply is dropped, so callers do not learn whether Google accepted the revocation.
    post_form(g.revoke_url, {{"token", token}});
}

}  // namespace velmirano::google
