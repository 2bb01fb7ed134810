#pragma once
// A client sends the same access token with every request of its 15 minutes; its signature and
// claims need checking once, not on every request.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "auth/jwt.hpp"

namespace velmirano::auth {

/// `TokenSigner::verify` with the answers for valid tokens kept until the tokens expire. A
/// token only enters once its signature has been checked, and is looked up by its whole text,
/// so nothing unsigned is ever accepted. At most `capacity` tokens are kept: when full, the
/// store starts again empty, and tokens in use are checked once more.
class VerifiedTokens {
  public:
    explicit VerifiedTokens(const TokenSigner& signer, std::size_t capacity = 4096)
        : signer_(signer), capacity_(capacity) {}

    std::optional<std::string> verify(std::string_view token, Instant now);

    std::size_t size() const;

  private:
    // Looked up by the request's own view of the token, without copying it into a string.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };

    const TokenSigner& signer_;
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, TokenClaims, TextHash, std::equal_to<>> valid_;
};

}  // namespace velmirano::auth
