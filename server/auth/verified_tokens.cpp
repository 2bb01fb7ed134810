/*
 * Answers token checks from a map behind a mutex, asking the signer only about tokens the map does
 * not hold.
 */
#include "auth/verified_tokens.hpp"

namespace velmirano::auth {

std::optional<std::string> VerifiedTokens::verify(std::string_view token, Instant now) {
    long long seconds = seconds_since_epoch(now);
    {
        std::lock_guard lock(mutex_);
        auto found = valid_.find(token);
        if (found != valid_.end()) {
            if (found->second.expires > seconds) return found->second.user_id;
            valid_.erase(found);
            return std::nullopt;
        }
    }
    // The signer runs outside the lock, so a slow check holds up no other lookup; two threads
    // checking the same new token simply assign its entry twice.
    auto claims = signer_.claims(token, now);
    if (!claims) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (valid_.size() >= capacity_) valid_.clear();
    valid_.insert_or_assign(std::string(token), *claims);
    return std::move(claims->user_id);
}

std::size_t VerifiedTokens::size() const {
    std::lock_guard lock(mutex_);
    return valid_.size();
}

}  // namespace velmirano::auth
