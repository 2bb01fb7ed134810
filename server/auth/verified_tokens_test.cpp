/*
 * Runs the token store against a real signer at fixed instants, so expiry is tested without
 * waiting, along with what the store refuses and how far it grows.
 */
#include "auth/verified_tokens.hpp"

#include <gtest/gtest.h>

namespace velmirano::auth {
namespace {

const Instant kNow = *parse_instant("2026-12-16T12:00:00Z");
const TokenSigner kSigner("a-secret-of-at-least-thirty-two-characters");

TEST(VerifiedTokens, KeepsAValidTokenOnlyUntilItExpires) {
    VerifiedTokens tokens(kSigner);
    auto token = kSigner.issue("user-1", kNow);
    EXPECT_EQ(tokens.verify(token, kNow), "user-1");
    EXPECT_EQ(tokens.verify(token, kNow + std::chrono::minutes(14)), "user-1");
    EXPECT_EQ(tokens.size(), 1u);
    // At exactly 15 minutes the token is refused, because an entry must expire strictly after now;
    // the same lookup erases it.
    EXPECT_FALSE(tokens.verify(token, kNow + std::chrono::minutes(15)));
    EXPECT_EQ(tokens.size(), 0u);
}

TEST(VerifiedTokens, NeverAcceptsOrKeepsWhatTheSignerRefuses) {
    VerifiedTokens tokens(kSigner);
    auto token = kSigner.issue("user-1", kNow);
    // One good token goes in first, so the final size of 1 shows that no refused token was added.
    ASSERT_TRUE(tokens.verify(token, kNow));
    const std::vector<std::string> refused = {
        token + "x",
        token.substr(0, token.size() - 1),
        TokenSigner("another-secret-of-thirty-two-characters!").issue("user-1", kNow),
        kSigner.issue("user-1", kNow - std::chrono::hours(1)),
    };
    for (const auto& t : refused) EXPECT_FALSE(tokens.verify(t, kNow)) << t;
    EXPECT_EQ(tokens.size(), 1u);
}

TEST(VerifiedTokens, HoldsNoMoreThanItsCapacity) {
    VerifiedTokens tokens(kSigner, 3);
    // With room for 3, the fourth token finds the store full, clears it and leaves a size of 1.
    for (int i = 0; i < 10; ++i) {
        auto user = "user-" + std::to_string(i);
        EXPECT_EQ(tokens.verify(kSigner.issue(user, kNow), kNow), user);
        EXPECT_LE(tokens.size(), 3u);
    }
}

}  // namespace
}  // namespace velmirano::auth
