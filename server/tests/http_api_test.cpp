// What every endpoint shares: routing answers, CORS, body rules and the token check.
#include <csignal>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "api_fixture.hpp"
#include "auth/jwt.hpp"

namespace velmirano::testing {
namespace {

using HttpApi = ApiTest;

TEST_P(HttpApi, AnswersHealthAndPreflight) {
    auto health = get("/health", "");
    EXPECT_EQ(health.status, 200u);
    EXPECT_EQ(health.body, nlohmann::json({{"status", "ok"}}));
    EXPECT_EQ(health.headers["access-control-allow-origin"], "*");

    auto preflight =
        server().request_raw("OPTIONS", "/tasks", "",
                             {{"Origin", "velmirano://app"},
                              {"Access-Control-Request-Method", "PATCH"},
                              {"Access-Control-Request-Headers", "authorization,x-time-zone"}});
    EXPECT_EQ(preflight.status, 204u);
    // The header lists several values in one string, so the test looks for the one it needs inside
    // it.
    EXPECT_NE(preflight.headers["access-control-allow-methods"].find("PATCH"), std::string::npos);
    // The request asks in lower case and the test looks for "X-Time-Zone", so an answer that
    // merely echoed the request would fail.
    EXPECT_NE(preflight.headers["access-control-allow-headers"].find("X-Time-Zone"),
              std::string::npos);
}

// Several clients make the server log at the same time, then it is stopped. Lines that ran into
// each other, or were lost at shutdown, must show up as a failed match or a wrong count.
TEST_P(HttpApi, LogsEveryAnswerOnALineOfItsOwnUpToTheLastOne) {
    // A server of its own, so that its log holds just this test's requests and it can be stopped.
    TestServer server(GetParam());
    constexpr int kClients = 6, kEach = 20;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // c is captured by value because the loop changes it while the threads run. Adding it
            // to i makes neighbouring clients ask for different paths at the same step.
            for (int i = 0; i < kEach; ++i)
                server.request("GET", (c + i) % 2 ? "/health" : "/no/such/thing");
        });
    // Joining first makes sure each request has its answer before the signal is sent.
    for (auto& t : clients) t.join();
    server.kill(SIGTERM);
    // Waits for a normal exit with code 0; the log is read only after that, when nothing more is
    // written to it.
    ASSERT_EQ(server.wait(), 0);

    std::ifstream in(server.dir() / "server.log");
    const std::regex answer(R"(GET (/health 200|/no/such/thing 404) \d+\.\dms)");
    int answers = 0;
    for (std::string line; std::getline(in, line);) {
        // Lines that do not begin with GET are passed over. An answer stuck to the end of another
        // line is still noticed, either by the full match or by the count.
        if (!line.starts_with("GET")) continue;
        EXPECT_TRUE(std::regex_match(line, answer)) << line;
        ++answers;
    }
    // 6 clients with 20 requests each make 120 lines; fewer means that some answers were lost or
    // merged.
    EXPECT_EQ(answers, kClients * kEach);
}

TEST_P(HttpApi, RefusesUnknownRoutesMethodsAndBadBodiesInOneShape) {
    struct Case {
        std::string method, target, body;
        unsigned status;
        std::string code;
    };
    // Neighbouring cases that must stay distinct: an unknown path is 404 but a known path with the
    // wrong method is 405; valid JSON that is not an object counts as malformed; a field of the
    // wrong type and a missing field have different codes.
    const std::vector<Case> cases = {
        {"GET", "/no/such/thing", "", 404, "ROUTE_NOT_FOUND"},
        {"DELETE", "/health", "", 405, "METHOD_NOT_ALLOWED"},
        {"POST", "/user/login", "{\"email\": ", 400, "MALFORMED_JSON"},
        {"POST", "/user/login", "[1, 2]", 400, "MALFORMED_JSON"},
        {"POST", "/user/login", R"({"email": 42, "password": "x"})", 400, "INVALID_FIELD"},
        {"POST", "/user", R"({"email": "a@b.com", "password": "segredo"})", 400, "MISSING_FIELD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target + " " + c.body);
        auto r = server().request_raw(c.method, c.target, c.body,
                                      {{"Content-Type", "application/json"}});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body["code"], c.code);
        // Has to be an ASSERT, since get<std::string>() on the next line throws if the value is
        // not a string.
        ASSERT_TRUE(r.body["message"].is_string());
        EXPECT_FALSE(r.body["message"].get<std::string>().empty());
    }
    auto typed = server().request_raw("POST", "/user/login", R"({"email": 42, "password": "x"})");
    EXPECT_NE(typed.body["message"].get<std::string>().find("email"), std::string::npos)
        << "names the field";
}

TEST_P(HttpApi, RefusesBodiesOverOneMebibyte) {
    // The filler alone is 10 bytes over 1048576, and the JSON around it adds 12, for 1048598 in
    // total.
    std::string big = R"({"name": ")" + std::string(1024 * 1024 + 10, 'a') + R"("})";
    auto r = server().request_raw("POST", "/user", big, {{"Content-Type", "application/json"}});
    EXPECT_EQ(r.status, 413u);
    EXPECT_EQ(r.body["code"], "PAYLOAD_TOO_LARGE");
    EXPECT_EQ(get("/health", "").status, 200u) << "the server keeps serving";
}

// These requests fail before any route can be chosen. The client must still receive a proper
// status line, and then the connection closes, as the server cannot tell where a next request
// would begin.
TEST_P(HttpApi, AnswersMalformedRequestsBeforeClosing) {
    const std::string host = "Host: 127.0.0.1\r\n";
    struct Case {
        std::string what, bytes, status_line;
    };
    // The last case has a well-formed chunked body; it is refused because two headers give its
    // length in different ways.
    const std::vector<Case> cases = {
        {"a 20 kB header",
         "GET /health HTTP/1.1\r\n" + host + "X-Big: " + std::string(20 * 1024, 'a') + "\r\n\r\n",
         "HTTP/1.1 431 "},
        {"a bad request line", "GET\r\n\r\n", "HTTP/1.1 400 "},
        {"a bad header line", "GET /health HTTP/1.1\r\n" + host + "no colon here\r\n\r\n",
         "HTTP/1.1 400 "},
        {"both Content-Length and Transfer-Encoding",
         "POST /user/login HTTP/1.1\r\n" + host +
             "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         "HTTP/1.1 400 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string answer = server().exchange_bytes(c.bytes);
        EXPECT_TRUE(answer.starts_with(c.status_line)) << answer.substr(0, 200);
        EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    }
    EXPECT_EQ(get("/health", "").status, 200u);
}

// Each bad token differs from a good one in its own way, and all of them must get the same 401 and
// code, so the answer does not tell which check failed.
TEST_P(HttpApi, RefusesMissingForgedAndExpiredTokens) {
    auto user = sign_up(server());
    // Signs with the server's own secret, so the expired token has a valid signature and is
    // refused for its age alone.
    auth::TokenSigner same_secret(server().jwt_secret());
    auth::TokenSigner other_secret("another-secret-0123456789abcdef0123456789");
    auto now = now_instant();
    // Sixteen minutes back must be past a token's lifetime. The unsigned token keeps everything up
    // to and including the last dot: "a.b.c" becomes "a.b.", with an empty signature.
    const std::vector<std::pair<std::string, std::string>> tokens = {
        {"missing", ""},
        {"garbage", "not-a-token"},
        {"other secret", other_secret.issue(user.id, now)},
        {"expired", same_secret.issue(user.id, now - std::chrono::minutes(16))},
        {"unsigned", user.token.substr(0, user.token.rfind('.') + 1)},
    };
    for (const auto& [what, token] : tokens) {
        SCOPED_TRACE(what);
        auto r = get("/user/" + user.id, token);
        EXPECT_EQ(r.status, 401u);
        EXPECT_EQ(r.body["code"], "UNAUTHORIZED");
    }
    // The counterpart to the refusals: the same signer with the current time is accepted, so the
    // 401 for the expired token was not caused by the way the test signs.
    EXPECT_EQ(get("/user/" + user.id, same_secret.issue(user.id, now)).status, 200u);
}

VELMIRANO_ON_EVERY_ENGINE(HttpApi);

}  // namespace
}  // namespace velmirano::testing
