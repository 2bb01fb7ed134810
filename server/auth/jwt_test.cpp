/*
 * Checks that a signer accepts its own token until the lifetime ends and refuses altered, cut or
 * differently signed ones. Times are offsets from one fixed instant, so results do not depend on
 * the real clock.
 */
#include "auth/jwt.hpp"

#include <gtest/gtest.h>

namespace velmirano::auth {
namespace {

const Instant kNow = *parse_instant("2026-12-16T12:00:00Z");

TEST(TokenSigner, AcceptsItsOwnTokensUntilTheyExpire) {
    TokenSigner signer("a-secret-of-at-least-thirty-two-characters");
    auto token = signer.issue("user-1", kNow);
    EXPECT_EQ(signer.verify(token, kNow + std::chrono::minutes(14)), "user-1");
    // The default lifetime is 15 minutes, and the exact moment of expiry already counts as
    // expired.
    EXPECT_FALSE(signer.verify(token, kNow + std::chrono::minutes(15)));
}

TEST(TokenSigner, RefusesTamperedAndForeignTokens) {
    TokenSigner signer("a-secret-of-at-least-thirty-two-characters");
    auto token = signer.issue("user-1", kNow);
    auto dot1 = token.find('.');
    auto dot2 = token.rfind('.');
    std::string other_payload = base64url(R"({"sub":"user-2","iat":0,"exp":99999999999})");
    std::string none_header = base64url(R"({"alg":"none","typ":"JWT"})");
    // The first case keeps the old signature over a new payload; the third keeps the final dot but
    // has an empty signature.
    const std::vector<std::string> forged = {
        token.substr(0, dot1 + 1) + other_payload + token.substr(dot2),
        none_header + token.substr(dot1, dot2 - dot1) + ".",
        token.substr(0, dot2 + 1),
        token + "x",
        TokenSigner("another-secret-of-thirty-two-characters!").issue("user-1", kNow),
        "",
        "a.b",
    };
    for (const auto& t : forged) EXPECT_FALSE(signer.verify(t, kNow)) << t;
}

}  // namespace
}  // namespace velmirano::auth
