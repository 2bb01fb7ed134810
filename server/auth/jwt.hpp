#pragma once
// Access tokens: JWT signed with HMAC-SHA256, subject = user id.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "util/clock.hpp"

namespace velmirano::auth {

/// What a valid token says: whose it is and until when (seconds since the epoch).
struct TokenClaims {
    std::string user_id;
    long long expires;
};

class TokenSigner {
  public:
    explicit TokenSigner(std::string secret,
                         std::chrono::seconds lifetime = std::chrono::minutes(15))
        : secret_(std::move(secret)), lifetime_(lifetime) {}

    std::string issue(std::string_view user_id, Instant now) const;

    /// The user id of a well-formed, correctly signed, unexpired token.
    std::optional<std::string> verify(std::string_view token, Instant now) const;
    /// The claims of a well-formed, correctly signed, unexpired token.
    std::optional<TokenClaims> claims(std::string_view token, Instant now) const;

  private:
    std::string sign(std::string_view signing_input) const;
    std::string secret_;
    std::chrono::seconds lifetime_;
};

long long seconds_since_epoch(Instant t);
std::string base64url(std::string_view bytes);
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace velmirano::auth
