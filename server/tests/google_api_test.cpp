// Google sign-in and the Calendar link against a fake Google on loopback.
#include <date/tz.h>

#include <csignal>
#include <fstream>
#include <memory>

#include "api_fixture.hpp"
#include "fake_google.hpp"
#include "http/request.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::testing {
namespace {

using nlohmann::json;

// Answers the decoded value of one query parameter. An address without a query and a query without
// the key both give an empty string, so comparing with a non-empty value fails in either case.
std::string query_of(const std::string& url, const std::string& key) {
    auto q = url.find('?');
    if (q == std::string::npos) return {};
    auto params = velmirano::http::parse_query(std::string_view(url).substr(q + 1));
    auto it = params.find(key);
    return it == params.end() ? std::string{} : it->second;
}

// Runs a server under test against a fake Google of its own for each test. A test sets the fake's
// behaviour through with_state(), starts a sign-in or a calendar link on the server, lets
// consent() play the browser, and then looks at the page the browser lands on and at what the API
// answers.
class GoogleApi : public ::testing::TestWithParam<EngineName> {
  protected:
    void SetUp() override {
        // A skip here returns before either object is made, and the test body does not run, so
        // tests may use both pointers unchecked.
        if (auto why = engine_unavailable(GetParam())) GTEST_SKIP() << *why;
        // The fake has to exist first, because the server is started with arguments that point at
        // it.
        google_ = std::make_unique<FakeGoogle>();
        server_ = std::make_unique<TestServer>(GetParam(), google_->server_args());
    }

    /// Plays the browser: opens the consent page and follows the redirect back to our server.
    /// Answers where our server sent the browser in the end.
    std::string consent(const std::string& auth_url) {
        // Each redirect is fetched as a step of its own, so both 302 answers can be checked: the
        // fake's, which carries the callback address, and then our server's.
        auto at_google = fetch_url(auth_url);
        EXPECT_EQ(at_google.status, 302u) << at_google.raw;
        return finish(at_google.headers["location"]);
    }
    // The second half of consent() on its own, so a test can hold on to a callback address, replay
    // it or make one up.
    std::string finish(const std::string& callback_url) {
        auto back = fetch_url(callback_url);
        EXPECT_EQ(back.status, 302u) << back.raw;
        return back.headers["location"];
    }
    // The address the browser should end on; success and failure differ only in the query.
    std::string page(const std::string& query) {
        return "http://127.0.0.1:" + std::to_string(server_->port()) + "/google-callback?" + query;
    }
    /// Polls as the client that started the sign-in (`init` is the start's answer), or with
    /// the secret given.
    HttpReply poll(const json& init, std::optional<std::string> secret = std::nullopt) {
        std::map<std::string, std::string> headers;
        // Leaving the secret out takes the one from the start's answer. An empty string is
        // different: it sends the poll with no X-Poll-Secret header at all.
        if (!secret) secret = init["pollSecret"].get<std::string>();
        if (!secret->empty()) headers["X-Poll-Secret"] = *secret;
        // The state goes into the path while the secret travels in a header, which keeps it out of
        // the address.
        return server_->request("GET", "/user/auth/google/poll/" + init["state"].get<std::string>(),
                                std::nullopt, {}, headers);
    }

    // Declared before server_ so that it is destroyed after it: the server never outlives the
    // Google it was pointed at.
    std::unique_ptr<FakeGoogle> google_;
    std::unique_ptr<TestServer> server_;
};

// Follows one sign-in through its whole life: started, pending, completed by the callback,
// collected by a single poll, then gone. The steps depend on this order, since each one uses up or
// changes the stored state.
TEST_P(GoogleApi, SignsInThroughTheBrowserAndAnswersThePollExactlyOnce) {
    auto init = server_->request("POST", "/user/auth/google/init");
    ASSERT_EQ(init.status, 200u) << init.raw;
    std::string auth_url = init.body["authUrl"], state = init.body["state"];
    EXPECT_TRUE(auth_url.starts_with(google_->base_url() + "/o/oauth2/auth?"));
    EXPECT_EQ(query_of(auth_url, "scope"), "openid email profile");
    EXPECT_EQ(query_of(auth_url, "state"), state);
    EXPECT_EQ(query_of(auth_url, "code_challenge_method"), "S256");
    EXPECT_EQ(query_of(auth_url, "redirect_uri"),
              "http://127.0.0.1:" + std::to_string(server_->port()) + "/user/auth/google/callback");
    // Base64 carries 6 bits a character, so 256 bits need 43 of them (256 / 6 = 42.7, rounded up).
    EXPECT_GE(state.size(), 43u) << "256 random bits";

    EXPECT_EQ(poll(init.body).status, 404u) << "pending";
    // Fetches the consent page without following its redirect, to keep the callback address for
    // the replay further down.
    std::string callback = fetch_url(auth_url).headers["location"];
    EXPECT_EQ(finish(callback), page("login=success"));

    auto done = poll(init.body);
    ASSERT_EQ(done.status, 200u) << done.raw;
    EXPECT_EQ(done.body["user"]["email"], "maria.google@example.com");
    EXPECT_EQ(done.body["user"]["name"], "Maria Google");
    std::string id = done.body["user"]["id"];
    // The tokens are tried out, not just checked for presence: the access token must open this
    // user's own route and the refresh token must be accepted for renewal.
    EXPECT_EQ(
        server_->request("GET", "/user/" + id, std::nullopt, done.body["access_token"]).status,
        200u);
    EXPECT_EQ(
        server_
            ->request("POST", "/user/refresh", json{{"refresh_token", done.body["refresh_token"]}})
            .status,
        200u);

    EXPECT_EQ(poll(init.body).status, 404u) << "the state is gone after one answer";
    EXPECT_EQ(finish(callback), page("error=invalid_state")) << "a replayed callback fails";
    // A state the server never issued lands on the same error page as one already used.
    EXPECT_EQ(finish("http://127.0.0.1:" + std::to_string(server_->port()) +
                     "/user/auth/google/callback?code=x&state=unknown"),
              page("error=invalid_state"));

    // A second sign-in finds the same account.
    auto again = server_->request("POST", "/user/auth/google/init");
    consent(again.body["authUrl"]);
    // An equal id shows that the second round reused the account made by the first.
    EXPECT_EQ(poll(again.body).body["user"]["id"], id);
}

// The state is visible in the consent address, so it cannot prove who is polling. This test
// completes a sign-in, polls with wrong secrets, then with the right one, and finally checks that
// none of the credentials reached the log.
TEST_P(GoogleApi, HandsTheSignInOnlyToTheClientThatStartedIt) {
    auto user = sign_up(*server_);
    // The identity carries the verified address of an existing account, so a successful poll hands
    // over that account; the id compared below confirms it.
    google_->with_state([&](auto& st) {
        st.identity = {
            {"sub", "sub-claimed"}, {"email", user.email}, {"email_verified", true}, {"name", "X"}};
    });
    auto init = server_->request("POST", "/user/auth/google/init");
    ASSERT_EQ(init.status, 200u) << init.raw;
    std::string secret = init.body["pollSecret"], state = init.body["state"];
    EXPECT_GE(secret.size(), 43u) << "256 random bits";
    // The browser sees authUrl, so the secret must reach the client only as a field of its own.
    EXPECT_EQ(init.body["authUrl"].get<std::string>().find(secret), std::string::npos)
        << "the secret is in no address";
    EXPECT_EQ(consent(init.body["authUrl"]), page("login=success"));

    // Whoever learnt the state from the consent address gets nothing, however often they try.
    for (const std::string& wrong : {std::string{}, std::string("x"), state, secret + "x"}) {
        SCOPED_TRACE(wrong);
        auto r = poll(init.body, wrong);
        EXPECT_EQ(r.status, 404u);
        // The sign-in is finished by now, yet the answer is the one for a pending sign-in, so a
        // wrong secret does not reveal that there is something to collect.
        EXPECT_EQ(r.body["code"], "GOOGLE_LOGIN_PENDING");
    }
    // Still answered after four wrong tries: a failed poll must not use up the result.
    auto mine = poll(init.body);
    ASSERT_EQ(mine.status, 200u) << mine.raw;
    EXPECT_EQ(mine.body["user"]["id"], user.id);

    // The server is stopped and waited for before its log is read, so the search covers what it
    // wrote up to its exit.
    server_->kill(SIGTERM);
    server_->wait();
    std::ifstream in(server_->dir() / "server.log");
    std::string log((std::istreambuf_iterator<char>(in)), {});
    // Finding the route pattern shows that polls are logged, with a placeholder where the state
    // was. Without this, the searches below would also pass on an empty log.
    EXPECT_NE(log.find("/user/auth/google/poll/{state}"), std::string::npos) << log;
    for (const auto& credential : {state, secret, mine.body["refresh_token"].get<std::string>()})
        EXPECT_EQ(log.find(credential), std::string::npos) << "logged: " << credential;
    server_->restart();
}

// An address links to an existing account only when Google reports it as verified; otherwise,
// anyone who entered someone else's address at Google could get into that person's account.
TEST_P(GoogleApi, LinksAVerifiedAddressToTheExistingAccountButNotAnUnverifiedOne) {
    auto user = sign_up(*server_);
    google_->with_state([&](auto& st) {
        st.identity = {{"sub", "sub-verified"},
                       {"email", user.email},
                       {"email_verified", true},
                       {"name", "X"}};
    });
    auto init = server_->request("POST", "/user/auth/google/init");
    EXPECT_EQ(consent(init.body["authUrl"]), page("login=success"));
    EXPECT_EQ(poll(init.body).body["user"]["id"], user.id);

    // A fresh account and a different "sub" keep the second half apart from the link just made, so
    // email_verified is what decides the outcome.
    auto other = sign_up(*server_);
    google_->with_state([&](auto& st) {
        st.identity = {{"sub", "sub-unverified"},
                       {"email", other.email},
                       {"email_verified", false},
                       {"name", "X"}};
    });
    auto second = server_->request("POST", "/user/auth/google/init");
    EXPECT_EQ(consent(second.body["authUrl"]), page("error=email_not_verified"));
    // A refused sign-in leaves nothing to collect, although its state was genuine.
    EXPECT_EQ(poll(second.body).status, 404u);
}

// The consent step works here and the failure comes later, when our server trades the code for
// tokens. The browser must still be redirected, since finish() expects a 302, and the poll must
// find no result.
TEST_P(GoogleApi, ReportsAFailedCodeExchangeToTheBrowser) {
    google_->with_state([](auto& st) { st.refuse_code_exchange = true; });
    auto init = server_->request("POST", "/user/auth/google/init");
    EXPECT_EQ(consent(init.body["authUrl"]), page("error=token_exchange"));
    EXPECT_EQ(poll(init.body).status, 404u);
}

// Takes one calendar link from connecting through reading and selecting to a withdrawn grant.
// Later steps build on earlier ones: the events are first read with no calendar selected, then
// with one, and last with the grant revoked.
TEST_P(GoogleApi, ServesSelectedCalendarsUntilGoogleRefusesTheGrant) {
    // Three events in two calendars: one with a UTC offset, one cancelled and one that lasts all
    // day. Two of them should come out.
    google_->with_state([](auto& st) {
        st.calendars = {
            {"work@example.com",
             {{"summary", "Trabalho"},
              {"primary", true},
              {"events", json::array({{{"id", "a1"},
                                       {"summary", "Reunião"},
                                       {"start", {{"dateTime", "2026-12-16T13:00:00-03:00"}}},
                                       {"end", {{"dateTime", "2026-12-16T14:00:00-03:00"}}}},
                                      {{"id", "gone"},
                                       {"status", "cancelled"},
                                       {"start", {{"dateTime", "2026-12-16T15:00:00Z"}}},
                                       {"end", {{"dateTime", "2026-12-16T16:00:00Z"}}}}})}}},
            {"family",
             {{"summary", "Família"},
              {"events", json::array({{{"id", "b1"},
                                       {"summary", "Aniversário"},
                                       {"start", {{"date", "2026-12-17"}}},
                                       {"end", {{"date", "2026-12-18"}}}}})}}},
        };
    });
    auto user = sign_up(*server_);
    auto other = sign_up(*server_);
    // The auto return type copies the JSON value, so nothing refers to the reply after it is
    // destroyed.
    auto status = [&](const TestUser& u) {
        return server_->request("GET", "/schedules/google/status", std::nullopt, u.token)
            .body["isConnected"];
    };
    // The window from 15 to 20 December holds all the events above. The time zone header matters
    // for the all-day one, which has dates but no offset.
    auto events = [&](const TestUser& u) {
        return server_->request(
            "GET",
            "/schedules/google?startDate=2026-12-15T00:00:00.000Z&endDate=2026-12-20T00:00:00.000Z",
            std::nullopt, u.token, {{"X-Time-Zone", "America/Sao_Paulo"}});
    };
    EXPECT_EQ(status(user), false);

    auto connect = server_->request("GET", "/schedules/google/connect", std::nullopt, user.token);
    ASSERT_EQ(connect.status, 200u) << connect.raw;
    std::string auth_url = connect.body["authUrl"];
    EXPECT_NE(query_of(auth_url, "scope").find("calendar.readonly"), std::string::npos);
    // Google issues a refresh token for offline access, and asking for consent again makes it
    // issue one even if the user agreed before. Without it, the link could not outlast the first
    // access token.
    EXPECT_EQ(query_of(auth_url, "access_type"), "offline");
    EXPECT_EQ(query_of(auth_url, "prompt"), "consent");
    EXPECT_EQ(consent(auth_url), page("google_connected=true"));
    EXPECT_EQ(status(user), true);
    EXPECT_EQ(status(other), false) << "the link belongs to the user who asked for it";

    // The refresh token is kept sealed, never in the clear.
    std::string refresh =
        google_->with_state([](auto& st) { return st.issued_refresh_tokens.back(); });
    auto db = storage::open_database(server_->database_url(), 1);
    // Reads the stored row directly from the server's database, because the stored form is what
    // has to be checked here.
    db->read([&](storage::Session& s) {
        auto row = s.query_one("SELECT refresh_token_sealed FROM google_links WHERE user_id = $1",
                               {user.id});
        // Inside a lambda, a failed ASSERT leaves only the lambda, which is enough to keep the
        // next line from reading a missing row.
        ASSERT_TRUE(row);
        // Searches for the token anywhere in the column, so a value that merely wraps it in other
        // text fails too.
        EXPECT_EQ(row->text(0).find(refresh), std::string::npos);
    });

    auto all = events(user);
    ASSERT_EQ(all.status, 200u) << all.raw;
    // The cancelled event is left out; with no selection made yet, both calendars contribute.
    ASSERT_EQ(all.body.size(), 2u) << all.raw;
    // 13:00 at -03:00 comes out as 16:00 UTC, and the id "a1" gets a "google-" prefix. Comparing
    // whole objects also catches missing or extra fields.
    EXPECT_EQ(all.body[0], json({{"id", "google-a1"},
                                 {"title", "Reunião"},
                                 {"startDate", "2026-12-16T16:00:00.000Z"},
                                 {"endDate", "2026-12-16T17:00:00.000Z"}}));
    EXPECT_EQ(all.body[1]["startDate"], "2026-12-17T03:00:00.000Z") << "all-day: local midnight";
    // Google's end date is the day after the last one, so a single day runs from midnight on the
    // 17th to midnight on the 18th, each at 03:00 UTC for a zone three hours behind.
    EXPECT_EQ(all.body[1]["endDate"], "2026-12-18T03:00:00.000Z");

    auto calendars =
        server_->request("GET", "/schedules/google/calendars", std::nullopt, user.token);
    ASSERT_EQ(calendars.body.size(), 2u);
    // No calendar is marked as selected although events from both were just served: an empty
    // selection means no filter.
    for (const auto& c : calendars.body) EXPECT_EQ(c["isSelected"], false);
    auto chosen = server_->request("PUT", "/schedules/google/calendars",
                                   json{{"calendarIds", {"family"}}}, user.token);
    EXPECT_EQ(chosen.status, 200u);
    EXPECT_EQ(
        server_->request("GET", "/schedules/google/calendars/selected", std::nullopt, user.token)
            .body,
        json({{"calendarIds", {"family"}}}));
    // With "family" chosen, the event from the other calendar disappears and only the all-day one
    // is left.
    auto only_family = events(user);
    ASSERT_EQ(only_family.body.size(), 1u);
    EXPECT_EQ(only_family.body[0]["id"], "google-b1");

    // From here on the fake refuses the grant. The next fetch must report this with a code of its
    // own, and the status read after it must no longer claim a connection.
    google_->with_state([](auto& st) { st.grant_revoked = true; });
    auto lapsed = events(user);
    EXPECT_EQ(lapsed.status, 403u);
    EXPECT_EQ(lapsed.body["code"], "GOOGLE_REAUTH_REQUIRED");
    EXPECT_EQ(lapsed.body["message"], "Conexão com o Google Agenda expirou. Reconecte sua conta.");
    EXPECT_EQ(status(user), false);
}

// Disconnecting has two sides: the token is revoked at Google, and the server no longer treats the
// user as linked.
TEST_P(GoogleApi, DisconnectRevokesAndForgets) {
    auto user = sign_up(*server_);
    auto connect = server_->request("GET", "/schedules/google/connect", std::nullopt, user.token);
    consent(connect.body["authUrl"]);
    // Noted before the disconnect, to compare with what the fake is asked to revoke.
    std::string refresh =
        google_->with_state([](auto& st) { return st.issued_refresh_tokens.back(); });
    auto r = server_->request("DELETE", "/schedules/google/disconnect", std::nullopt, user.token);
    EXPECT_EQ(r.status, 204u);
    // Comparing the whole list shows that exactly one token was revoked and that it was the
    // refresh token.
    EXPECT_EQ(google_->with_state([](auto& st) { return st.revoked_tokens; }),
              std::vector<std::string>{refresh});
    EXPECT_EQ(server_->request("GET", "/schedules/google/status", std::nullopt, user.token)
                  .body["isConnected"],
              false);
    // An unlinked user gets an empty list, not the error object that a lapsed grant produces.
    EXPECT_EQ(server_->request("GET", "/schedules/google", std::nullopt, user.token).body,
              json::array());
}

// Puts a Google event at the very start of tomorrow's working hours and has one task planned. The
// task must begin when the event ends.
TEST_P(GoogleApi, TheDayPlannerKeepsClearOfLinkedEvents) {
    auto zone = date::locate_zone("America/Sao_Paulo");
    // Rounding down in local time gives midnight in São Paulo; rounding the UTC instant could land
    // on a different day.
    auto today = date::floor<date::days>(date::make_zoned(zone, now_instant()).get_local_time());
    // Turns an hour of tomorrow, local time, into a UTC timestamp: with the zone at -03:00, at(9)
    // is 12:00 UTC. Using tomorrow keeps the slots ahead of the clock at whatever hour the test
    // runs.
    auto at = [&](int hour) {
        auto local = date::local_time<std::chrono::milliseconds>(today + date::days(1) +
                                                                 std::chrono::hours(hour));
        return format_instant(date::make_zoned(zone, local).get_sys_time());
    };
    google_->with_state([&](auto& st) {
        st.calendars = {{"primary",
                         {{"summary", "Agenda"},
                          {"events", json::array({{{"id", "e1"},
                                                   {"summary", "Consulta"},
                                                   {"start", {{"dateTime", at(9)}}},
                                                   {"end", {{"dateTime", at(10)}}}}})}}}};
    });
    auto user = sign_up(*server_);
    // Sends the zone that at() uses with each request, so that the expected times and the
    // planner's refer to the same local day.
    auto send = [&](const std::string& method, const std::string& path, const json& body) {
        return server_->request(method, path, body, user.token,
                                {{"X-Time-Zone", "America/Sao_Paulo"}});
    };
    // Working hours from 09:00 make nine o'clock the first slot, exactly the one the event
    // occupies.
    send("PATCH", "/user", {{"startTime", "09:00"}, {"endTime", "18:00"}});
    consent(server_->request("GET", "/schedules/google/connect", std::nullopt, user.token)
                .body["authUrl"]);
    auto task = send("POST", "/tasks",
                     {{"tasks",
                       {{{"title", "Relatório"},
                         {"group", ""},
                         {"type", "standard"},
                         {"estimate", 30},
                         {"status", "ToDo"}}}}});
    ASSERT_EQ(task.status, 201u) << task.raw;
    // Planning starts from at(0), tomorrow's midnight, so the result has to move past both the
    // hours before work and the event. The 30-minute task would otherwise fit at 09:00.
    auto planned = send("POST", "/schedules/agents/invoke",
                        {{"taskIds", {task.body[0]["id"]}}, {"startingDate", at(0)}});
    ASSERT_EQ(planned.status, 201u) << planned.raw;
    EXPECT_EQ(planned.body[0]["startDate"], at(10)) << "after the 09:00–10:00 Google event";
}

// Runs a server with no Google arguments, so no fake is needed and a single engine is enough.
TEST(GoogleNotConfigured, AnswersServiceUnavailableWithACode) {
    TestServer server("sqlite");
    auto user = sign_up(server);
    // The first pair fixes the element type, which lets the second be written as plain braces. One
    // route starts a sign-in and the other a calendar link; both must report the missing
    // configuration.
    for (auto [method, path] :
         {std::pair{"POST", "/user/auth/google/init"}, {"GET", "/schedules/google/connect"}}) {
        auto r = server.request(method, path, std::nullopt, user.token);
        EXPECT_EQ(r.status, 503u) << path;
        EXPECT_EQ(r.body["code"], "GOOGLE_NOT_CONFIGURED");
    }
}

VELMIRANO_ON_EVERY_ENGINE(GoogleApi);

}  // namespace
}  // namespace velmirano::testing
