#pragma once
// OAuth 2.0 authorization code flow with PKCE, against the configured Google endpoints.

#include <optional>
#include <string>

#include "google/google_settings.hpp"

namespace velmirano::google {

struct Pkce {
    std::string verifier;
    std::string challenge;  // S256 of the verifier, base64url
};
Pkce make_pkce();
std::string s256_challenge(std::string_view verifier);

enum class Consent { sign_in, calendar };
/// The consent page address for a state and code challenge.
std::string authorization_url(const GoogleSettings& g, Consent consent, const std::string& state,
                              const std::string& challenge);

struct GoogleTokens {
    std::string access_token;
    std::string refresh_token;  // present for offline access
    long long expires_in = 3600;
};

/// Why a token request failed: Google refused the grant (it was revoked or expired), or
/// anything else (network, bad answer).
enum class TokenFailure { invalid_grant, other };

struct TokenOutcome {
    std::optional<GoogleTokens> tokens;
    TokenFailure failure = TokenFailure::other;
    std::string detail;  // for the log; never holds a token
};

TokenOutcome exchange_code(const GoogleSettings& g, Consent consent, const std::string& code,
                           const std::string& verifier);
TokenOutcome refresh_access(const GoogleSettings& g, const std::string& refresh_token);

struct GoogleIdentity {
    std::string subject;
    std::string email;
    bool email_verified = false;
    std::string name;
};
std::optional<GoogleIdentity> fetch_identity(const GoogleSettings& g,
                                             const std::string& access_token);

/// Best effort: a failure is ignored, the link is forgotten anyway.
void revoke(const GoogleSettings& g, const std::string& token);

}  // namespace velmirano::google
