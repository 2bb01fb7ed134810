/*
 * Checks routing and query decoding without a server. A small router whose handlers echo the route
 * name, params and user id is called with hand-built requests, and the tests read the status,
 * headers and parsed body. This shows which route ran and what it was given.
 */
#include "http/router.hpp"

#include <gtest/gtest.h>

namespace velmirano::http {
namespace {

Router make() {
    // Stands in for real token checking: "good" belongs to user-1 and any other token is refused.
    Router router([](std::string_view token) -> std::optional<std::string> {
        if (token == "good") return "user-1";
        return std::nullopt;
    });
    auto echo = [](const char* name) {
        // The handler keeps only the pointer, which stays valid because every name passed in is a
        // string literal.
        return [name](Request& r) {
            nlohmann::json params = r.params;
            return ok({{"route", name}, {"params", params}, {"user", r.user_id}});
        };
    };
    router.add("PUT", "/tasks/{id}", Access::signed_in, echo("task"));
    router.add("DELETE", "/tasks/{id}", Access::signed_in, echo("task"));
    router.add("GET", "/tasks/groups", Access::signed_in, echo("groups"));
    router.add("GET", "/tasks/{id}/things", Access::anyone, echo("things"));
    return router;
}

Response call(const Router& router, const std::string& method, const std::string& path,
              const std::string& authorization = "Bearer good") {
    Request r;
    r.method = method;
    r.path = path;
    r.authorization = authorization;
    return router.dispatch(r);
}

nlohmann::json body(const Response& r) {
    return nlohmann::json::parse(r.body);
}

TEST(Router, PrefersLiteralSegmentsAndDecodesCaptures) {
    auto router = make();
    EXPECT_EQ(body(call(router, "GET", "/tasks/groups"))["route"], "groups");
    // The escapes %20 and %26 become a space and '&' in the captured id, after the segment has
    // been matched.
    auto task = body(call(router, "PUT", "/tasks/Casa%20%26%20Lazer"));
    EXPECT_EQ(task["route"], "task");
    EXPECT_EQ(task["params"]["id"], "Casa & Lazer");
    EXPECT_EQ(task["user"], "user-1");
    EXPECT_EQ(body(call(router, "GET", "/tasks/7/things/"))["route"], "things") << "trailing slash";
}

TEST(Router, AnswersNotFoundMethodNotAllowedAndUnauthorized) {
    auto router = make();
    EXPECT_EQ(call(router, "GET", "/nothing").status, 404u);
    auto wrong = call(router, "POST", "/tasks/7");
    EXPECT_EQ(wrong.status, 405u);
    // Stops the test here if there is no header, since the next line indexes the first one.
    ASSERT_EQ(wrong.headers.size(), 1u);
    // The order follows the table: make() adds PUT before DELETE.
    EXPECT_EQ(wrong.headers[0].second, "PUT, DELETE");
    EXPECT_EQ(call(router, "PUT", "/tasks/7", "").status, 401u);
    EXPECT_EQ(call(router, "PUT", "/tasks/7", "Bearer bad").status, 401u);
    // Here the token itself is a valid one, so the refusal can only come from the missing prefix.
    EXPECT_EQ(call(router, "PUT", "/tasks/7", "good").status, 401u)
        << "the Bearer prefix is required";
    EXPECT_EQ(call(router, "GET", "/tasks/7/things", "").status, 200u)
        << "public routes need no token";
}

TEST(Router, MatchesOnceAndCarriesTheRouteToTheAnswer) {
    auto router = make();
    router.add(
        "POST", "/slow/{id}", Access::anyone,
        [](Request& r) {
            return ok({{"id", r.param("id")}});
        },
        Work::waits);
    struct Case {
        const char* method;
        const char* path;
        bool known;
        Work work;
        const char* route;
        unsigned status;
    };
    // The second case knows the path but has no GET route: the work falls back to quick, while the
    // route still shows the pattern for the log. In the third, "/tasks/{id}" also fits the path
    // but is there for PUT and DELETE only, so its pattern is noted first and then replaced by
    // "/tasks/groups". That route was added without a work argument, hence stores.
    for (const auto& c : std::vector<Case>{
             {"POST", "/slow/a%20b", true, Work::waits, "/slow/{id}", 200},
             {"GET", "/slow/7", true, Work::quick, "/slow/{id}", 405},
             {"GET", "/tasks/groups", true, Work::stores, "/tasks/groups", 200},
             {"GET", "/elsewhere", false, Work::quick, "", 404},
         }) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        Request r;
        r.method = c.method;
        r.path = c.path;
        r.authorization = "Bearer good";
        auto match = router.match(r);
        EXPECT_EQ(match.knows_path(), c.known);
        EXPECT_EQ(match.work(), c.work);
        EXPECT_EQ(r.route, c.route);
        // Passing the earlier match on uses the two-step form, where call() above matches and
        // answers in one.
        EXPECT_EQ(router.dispatch(r, match).status, c.status);
    }
}

TEST(ParseQuery, DecodesPairs) {
    // Covers a multi-byte character escaped as two bytes, '+' as a space, and a key without '=',
    // which is kept with an empty value.
    auto q = parse_query("page=2&limit=10&q=caf%C3%A9+com+leite&flag");
    EXPECT_EQ(q["page"], "2");
    EXPECT_EQ(q["q"], "café com leite");
    EXPECT_EQ(q["flag"], "");
    EXPECT_EQ(percent_decode("100%"), "100%") << "a stray percent stays";
}

}  // namespace
}  // namespace velmirano::http
