// Registration, sign-in, token renewal and the profile.
#include <future>

#include "api_fixture.hpp"

namespace velmirano::testing {
namespace {

using AccountApi = ApiTest;
using nlohmann::json;

// Registration answers 201 with the profile alone. The missing access_token means a client must
// still call the login route, and the password is not echoed back.
TEST_P(AccountApi, RegistersWithoutSigningInAndRefusesATakenAddressInAnyCase) {
    std::string email = unique_email("Maria");
    auto r = send("POST", "/user",
                  {{"name", "Maria"}, {"email", email}, {"password", "segredo"}, {"bio", "Oi"}});
    ASSERT_EQ(r.status, 201u) << r.raw;
    EXPECT_EQ(r.body["name"], "Maria");
    EXPECT_EQ(r.body["email"], email);
    EXPECT_EQ(r.body["bio"], "Oi");
    // A UUID in text form has 36 characters: 32 hex digits and 4 hyphens.
    EXPECT_EQ(r.body["id"].get<std::string>().size(), 36u);
    EXPECT_TRUE(r.body["createdAt"].get<std::string>().ends_with("Z"));
    EXPECT_FALSE(r.body.contains("access_token"));
    EXPECT_FALSE(r.body.contains("password"));

    std::string shouted = email;
    // toupper is undefined for negative values, and a plain char may be signed, hence the cast to
    // unsigned char first.
    for (auto& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The name differs from the first registration and the address differs only in case, so a 409
    // here can come only from comparing addresses without regard to case.
    auto again =
        send("POST", "/user", {{"name", "Outra"}, {"email", shouted}, {"password", "segredo"}});
    EXPECT_EQ(again.status, 409u);
    EXPECT_EQ(again.body["code"], "EMAIL_TAKEN");
}

TEST_P(AccountApi, ValidatesRegistrationWithPortugueseMessages) {
    struct Case {
        json body;
        std::string code;
    };
    // Each row spoils one field and keeps the others valid, so the code names that field. The last
    // row has a JSON number where a string belongs: it gets INVALID_FIELD, not INVALID_PASSWORD,
    // because the type is refused whatever the length.
    const std::vector<Case> cases = {
        {{{"name", "  "}, {"email", "a@example.com"}, {"password", "segredo"}}, "INVALID_NAME"},
        {{{"name", "Ana"}, {"email", "sem-arroba.com"}, {"password", "segredo"}}, "INVALID_EMAIL"},
        {{{"name", "Ana"}, {"email", "a@example.c"}, {"password", "segredo"}}, "INVALID_EMAIL"},
        {{{"name", "Ana"}, {"email", "a@example.com"}, {"password", "12345"}}, "INVALID_PASSWORD"},
        {{{"name", "Ana"}, {"email", "a@example.com"}, {"password", 123456}}, "INVALID_FIELD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.dump());
        auto r = send("POST", "/user", c.body);
        EXPECT_EQ(r.status, 400u);
        EXPECT_EQ(r.body["code"], c.code);
    }
    auto short_password =
        send("POST", "/user", {{"name", "Ana"}, {"email", "a@example.com"}, {"password", "12345"}});
    EXPECT_EQ(short_password.body["message"], "A senha deve ter pelo menos 6 caracteres.");
    // Each of the five accented letters takes two bytes in UTF-8. Counted in bytes the password
    // would have length 10 and pass the minimum of 6; counted in characters it has 5 and is
    // refused.
    auto accented = send("POST", "/user",
                         {{"name", "Zé"}, {"email", unique_email("ze")}, {"password", "ãéíõú"}});
    EXPECT_EQ(accented.status, 400u) << "five characters, though more than six bytes";
}

TEST_P(AccountApi, SignsInWithAnyLetterCaseAndRefusesWrongCredentialsAlike) {
    auto user = sign_up(server());
    std::string upper = user.email;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto ok = send("POST", "/user/login", {{"email", upper}, {"password", user.password}});
    ASSERT_EQ(ok.status, 200u) << ok.raw;
    // Comparing the whole object also rules out extra fields. The address comes back as it was
    // registered, not in the capitals typed at sign-in.
    EXPECT_EQ(ok.body["user"], json({{"id", user.id}, {"name", "Teste"}, {"email", user.email}}));
    EXPECT_TRUE(ok.body["access_token"].is_string());
    EXPECT_TRUE(ok.body["refresh_token"].is_string());

    auto wrong = send("POST", "/user/login", {{"email", user.email}, {"password", "errada"}});
    auto unknown =
        send("POST", "/user/login", {{"email", "ninguem@example.com"}, {"password", "errada"}});
    EXPECT_EQ(wrong.status, 401u);
    EXPECT_EQ(unknown.status, 401u);
    // The whole bodies are compared, not just the status, since a different code or message would
    // tell which addresses have an account.
    EXPECT_EQ(wrong.body, unknown.body) << "an unknown address looks like a wrong password";
    EXPECT_EQ(wrong.body["message"], "E-mail ou senha incorretos.");
}

TEST_P(AccountApi, SlowsDownRepeatedFailuresForOneAddress) {
    auto user = sign_up(server());
    // Ten failures are still answered as ordinary wrong passwords. ASSERT stops at the first other
    // status, so the eleventh attempt below is known to follow exactly ten.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(
            send("POST", "/user/login", {{"email", user.email}, {"password", "errada"}}).status,
            401u);
    // This attempt carries the right password and is refused all the same: once the address is
    // blocked, correct credentials do not lift the block.
    auto blocked =
        send("POST", "/user/login", {{"email", user.email}, {"password", user.password}});
    EXPECT_EQ(blocked.status, 429u);
    EXPECT_EQ(blocked.body["code"], "TOO_MANY_ATTEMPTS");
    auto other = sign_up(server());
    EXPECT_EQ(
        send("POST", "/user/login", {{"email", other.email}, {"password", other.password}}).status,
        200u)
        << "other addresses are not affected";
}

// Of 24 simultaneous wrong passwords exactly 10 may be answered 401, and the other 14 must get
// 429. A limiter that read the count and raised it in separate steps would let more than 10
// through.
TEST_P(AccountApi, CountsParallelFailuresOneByOne) {
    auto user = sign_up(server());
    std::vector<std::future<unsigned>> attempts;
    // std::launch::async gives each attempt its own thread; a deferred one would run only at
    // get(), one after the other. The lambda borrows user, which is declared before the futures
    // and so outlives them.
    for (int i = 0; i < 24; ++i)
        attempts.push_back(std::async(std::launch::async, [&] {
            return send("POST", "/user/login", {{"email", user.email}, {"password", "errada"}})
                .status;
        }));
    std::map<unsigned, int> answers;
    // get() waits for the attempt and rethrows what it threw, so a failed request ends the test
    // instead of being miscounted.
    for (auto& a : attempts) ++answers[a.get()];
    EXPECT_EQ(answers, (std::map<unsigned, int>{{401u, 10}, {429u, 14}}));
}

TEST_P(AccountApi, SigningOutEndsTheSessionOfThatRefreshTokenOnly) {
    // sign_up gives the first session and the login below a second one for the same person, so
    // ending one can be told apart from ending both.
    auto user = sign_up(server());
    auto other_device =
        send("POST", "/user/login", {{"email", user.email}, {"password", user.password}});
    ASSERT_EQ(other_device.status, 200u);

    // The access token may have lapsed by then: signing out needs only the refresh token.
    auto out = send("POST", "/user/logout", {{"refresh_token", user.refresh_token}});
    EXPECT_EQ(out.status, 204u) << out.raw;
    auto renewal = send("POST", "/user/refresh", {{"refresh_token", user.refresh_token}});
    EXPECT_EQ(renewal.status, 401u);
    EXPECT_EQ(renewal.body["code"], "INVALID_REFRESH_TOKEN");
    EXPECT_EQ(send("POST", "/user/refresh", {{"refresh_token", other_device.body["refresh_token"]}})
                  .status,
              200u)
        << "the other device stays signed in";

    // The token was already ended above, yet the answer is 204 again, so a client can repeat a
    // sign-out whose reply it lost. Leaving the token out altogether is a malformed request, 400.
    EXPECT_EQ(send("POST", "/user/logout", {{"refresh_token", user.refresh_token}}).status, 204u)
        << "signing out twice is no error";
    EXPECT_EQ(send("POST", "/user/logout", json::object()).status, 400u);
}

TEST_P(AccountApi, RenewsAccessTokensWithALastingRefreshToken) {
    auto user = sign_up(server());
    // Both rounds send the same refresh token: renewing does not use it up or replace it.
    for (int round = 0; round < 2; ++round) {
        auto r = send("POST", "/user/refresh", {{"refresh_token", user.refresh_token}});
        ASSERT_EQ(r.status, 200u) << r.raw;
        ASSERT_TRUE(r.body["access_token"].is_string());
        // Opening the profile proves that the new token is accepted, not merely present. The
        // ASSERT above matters, as converting a JSON value that is not a string would throw.
        EXPECT_EQ(get("/user/" + user.id, r.body["access_token"]).status, 200u);
    }
    auto bad = send("POST", "/user/refresh", {{"refresh_token", "forged"}});
    EXPECT_EQ(bad.status, 401u);
    EXPECT_EQ(send("POST", "/user/refresh", {{"refresh_token", user.token}}).status, 401u)
        << "an access token is no refresh token";
}

TEST_P(AccountApi, ShowsOnlyOnesOwnProfile) {
    auto a = sign_up(server(), "Ana");
    auto b = sign_up(server(), "Bia");
    auto own = get("/user/" + a.id, a.token);
    ASSERT_EQ(own.status, 200u);
    EXPECT_EQ(own.body["name"], "Ana");
    EXPECT_TRUE(own.body["onboardingCompletedAt"].is_null());
    // Only the presence of the keys is checked, because fields such as startTime may be null until
    // the person sets them.
    for (const char* key : {"bio", "startTime", "endTime", "createdAt", "updatedAt"})
        EXPECT_TRUE(own.body.contains(key)) << key;
    // Another person's id and an id nobody has both give 404, so the answer does not reveal which
    // accounts exist.
    EXPECT_EQ(get("/user/" + a.id, b.token).status, 404u);
    EXPECT_EQ(get("/user/00000000-0000-4000-8000-000000000000", a.token).status, 404u);
}

TEST_P(AccountApi, UpdatesTheProfileAndRefusesMalformedTimes) {
    auto user = sign_up(server());
    auto r = send("PATCH", "/user", {{"startTime", "07:30"}, {"endTime", "22:00"}, {"bio", "Foco"}},
                  user.token);
    ASSERT_EQ(r.status, 200u) << r.raw;
    EXPECT_EQ(r.body["startTime"], "07:30");
    EXPECT_EQ(r.body["endTime"], "22:00");
    EXPECT_EQ(r.body["bio"], "Foco");
    // A second read shows that the change was stored and not just echoed by the PATCH reply.
    EXPECT_EQ(get("/user/" + user.id, user.token).body["startTime"], "07:30");

    // Times must be exactly HH:MM on a 24-hour clock. The rows are a one-digit hour, an hour past
    // 23, a minute past 59, a wrong separator, a one-digit minute and a leading space.
    for (const char* bad : {"7:30", "24:00", "12:60", "12h30", "12:3", " 12:30"}) {
        SCOPED_TRACE(bad);
        auto refused = send("PATCH", "/user", {{"startTime", bad}}, user.token);
        EXPECT_EQ(refused.status, 400u);
        EXPECT_EQ(refused.body["code"], "INVALID_FIELD");
    }
    // An explicit null clears a field, while a field left out of the body is not touched.
    auto cleared = send("PATCH", "/user", {{"startTime", nullptr}}, user.token);
    EXPECT_TRUE(cleared.body["startTime"].is_null());
    EXPECT_EQ(cleared.body["endTime"], "22:00") << "fields not sent stay as they were";
    EXPECT_EQ(send("PATCH", "/user", {{"name", ""}}, user.token).status, 400u);
}

// TEST_P only registers a pattern; this line makes the tests run, once per engine.
VELMIRANO_ON_EVERY_ENGINE(AccountApi);

}  // namespace
}  // namespace velmirano::testing
