/*
 * Runs `check_health` against small local HTTP servers and a refusing port, covering its three
 * answers and the request path it uses.
 */
#include "local_server/health_check.hpp"

#include <gtest/gtest.h>

#include "core/test_http_server.hpp"

namespace velmirano::local_server {
namespace {

using namespace std::chrono_literals;
using velmirano::testing::RefusingPort;
using velmirano::testing::TestHttpServer;

TEST(HealthCheck, TellsOurServerFromAnyOtherAnswer) {
    struct Case {
        TestHttpServer::Reply reply;
        Health expected;
    };
    // The status code and the body must both fit: a 404 with the right body is refused, and so is
    // a 200 whose `status` is the number 1. The body of 8192 characters exceeds the 4096 that the
    // check reads.
    const Case cases[] = {
        {{"200 OK", R"({"status":"ok"})"}, Health::ours},
        {{"200 OK", R"({"status":"starting"})"}, Health::other},
        {{"200 OK", R"({"status":1})"}, Health::other},
        {{"200 OK", "<html><body>ok</body></html>"}, Health::other},
        {{"200 OK", R"(["status","ok"])"}, Health::other},
        {{"404 Not Found", R"({"status":"ok"})"}, Health::other},
        {{"503 Service Unavailable", ""}, Health::other},
        {{"200 OK", std::string(8192, 'x')}, Health::other},
    };
    for (const auto& c : cases) {
        TestHttpServer server(c.reply);
        EXPECT_EQ(check_health(server.base_url(), 2s), c.expected) << c.reply.body.substr(0, 40);
        EXPECT_EQ(server.wait_request().target, "/health");
    }
}

TEST(HealthCheck, AsksAtTheBaseUrlWithOrWithoutTrailingSlash) {
    TestHttpServer server({"200 OK", R"({"status":"ok"})"});
    EXPECT_EQ(check_health(server.base_url() + "/", 2s), Health::ours);
    EXPECT_EQ(server.wait_request().target, "/health");
}

// A refused connection is the one result that leaves the address free for a server to be started.
TEST(HealthCheck, FindsNobodyOnAPortThatRefuses) {
    RefusingPort port;
    EXPECT_EQ(check_health(port.base_url(), 2s), Health::nothing);
}

TEST(HealthCheck, TakesAListenerThatNeverAnswersForAnotherProgram) {
    TestHttpServer server({"200 OK", R"({"status":"ok"})"});
    server.hold_replies();
    // The connection succeeds but the reply is held back, so the 200 ms limit ends the wait. That
    // must not be mistaken for a free port.
    EXPECT_EQ(check_health(server.base_url(), 200ms), Health::other);
    server.release();
}

}  // namespace
}  // namespace velmirano::local_server
