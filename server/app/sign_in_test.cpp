/*
 * Runs sign_in_with_password against a real database at a fixed time, checking which credentials
 * open a session and how repeated failures block an address until their window has passed.
 */
#include "app/sign_in.hpp"

#include <gtest/gtest.h>

#include "app/test_database.hpp"
#include "auth/password.hpp"
#include "domain/sessions.hpp"

namespace velmirano::app {
namespace {

using test_support::TestDatabase;
const Instant kNow = *parse_instant("2030-01-07T09:00:00.000Z");
const auth::TokenSigner kTokens("a signing secret of at least thirty-two characters");

// The test user is stored without a password, so each test sets one straight in the table, hashed
// as verify_password expects.
void set_password(TestDatabase& t, const std::string& password) {
    t.db().write([&](storage::Session& s) {
        s.execute("UPDATE users SET password_hash = $2 WHERE id = $1",
                  {TestDatabase::kUser, auth::hash_password(password)});
    });
}

TEST(SignInWithPassword, OpensASessionForTheRightPasswordOnly) {
    TestDatabase t;
    set_password(t, "segredo1");
    struct Case {
        const char* email;
        const char* password;
        bool signs_in;
    };
    // The first address has spaces and capitals, yet must find the same user; the last has no
    // account and must give the same error as a wrong password.
    for (const auto& c : std::vector<Case>{{" ANA@example.com ", "segredo1", true},
                                           {"ana@example.com", "segredo2", false},
                                           {"bia@example.com", "segredo1", false}}) {
        SCOPED_TRACE(std::string(c.email) + " " + c.password);
        auto in = sign_in_with_password(t.db(), kTokens, c.email, c.password, "127.0.0.1", kNow);
        ASSERT_EQ(in.has_value(), c.signs_in);
        if (!c.signs_in) {
            EXPECT_EQ(in.error(), SignInError::wrong_credentials);
            continue;
        }
        EXPECT_EQ(in->user.id, TestDatabase::kUser);
        EXPECT_EQ(kTokens.verify(in->access_token, kNow), TestDatabase::kUser);
        std::optional<std::string> owner;
        t.db().read([&](storage::Session& s) {
            owner = domain::refresh_token_owner(s, in->refresh_token, kNow);
        });
        EXPECT_EQ(owner, TestDatabase::kUser);
    }
}

TEST(SignInWithPassword, RefusesEvenTheRightPasswordAfterTooManyFailures) {
    TestDatabase t;
    set_password(t, "segredo1");
    // Uses up the address's attempts at a single instant. The next one is refused before its
    // password is looked at, and the address is checked before the client, hence
    // too_many_for_email.
    for (long long i = 0; i < domain::kMaxLoginFailures; ++i)
        ASSERT_FALSE(
            sign_in_with_password(t.db(), kTokens, "ana@example.com", "errada", "127.0.0.1", kNow));
    auto in =
        sign_in_with_password(t.db(), kTokens, "ana@example.com", "segredo1", "127.0.0.1", kNow);
    ASSERT_FALSE(in);
    EXPECT_EQ(in.error(), SignInError::too_many_for_email);
    // One minute past the window, the old failures no longer count and the same password works.
    auto later = sign_in_with_password(t.db(), kTokens, "ana@example.com", "segredo1", "127.0.0.1",
                                       kNow + std::chrono::minutes(16));
    EXPECT_TRUE(later) << "failures count for 15 minutes";
}

}  // namespace
}  // namespace velmirano::app
