/*
 * Exercises the renewal of an access token end to end, with a real credential store on disk and
 * real HTTP to a local server. The fixture signs a user in, each test then programs the server's
 * answer and calls the renewal, and the results are checked both in the store and in its file.
 * Held replies make the time limit and the sign-out during a request reproducible without guessing
 * at delays.
 */
#include "core/token_refresh.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "core/auth_file.hpp"
#include "core/test_http_server.hpp"
#include "core/test_support.hpp"

namespace velmirano {
namespace {

namespace fs = std::filesystem;
using testing::TestHttpServer;

const UserData kAna{"u1", "Ana", "ana@example.com"};
// The starting state of the tests: the old access token should change on success, the refresh
// token and user should not.
const AuthData kSignedIn{"old-access", "the-refresh", kAna};

// Members are built in the order written, so the folder exists before `file` is derived from it,
// and `warnings` exists before the store takes its sink. Destruction runs backwards, which removes
// the folder after the store is gone.
struct Renewal : ::testing::Test {
    testing::TempDir tmp;
    fs::path file = tmp.path() / "com.zandrel.dev" / "auth_data.json";
    testing::Warnings warnings;
    CredentialStore store{file, warnings.sink()};

    // The test servers are local; a proxy configured in the environment must not be asked.
    static void SetUpTestSuite() { ::setenv("NO_PROXY", "127.0.0.1", 1); }
    void SetUp() override {
        // An ASSERT here keeps a test from running, and failing confusingly, when the sign-in
        // itself did not work.
        ASSERT_TRUE(store.store(kSignedIn.token, kSignedIn.refresh_token, kSignedIn.user).ok());
    }
    static RefreshSettings at(const std::string& base_url) {
        RefreshSettings s;
        s.api_base_url = base_url;
        return s;
    }
    // Compares memory and disk separately, because a failed renewal could leave one changed and
    // the other not.
    void expect_unchanged() {
        EXPECT_EQ(*store.get(), kSignedIn);
        EXPECT_EQ(*load_auth_data_from_file(file), kSignedIn);
    }
};

TEST_F(Renewal, StoresAndAnswersTheNewAccessTokenOnly) {
    // The reply also offers another refresh token; the expected data below still has
    // "the-refresh", which shows that the offered one is ignored.
    TestHttpServer server({"200 OK", R"({"access_token":"new-access","refresh_token":"other"})"});
    auto token = refresh_access_token(store, at(server.base_url()));
    ASSERT_TRUE(token.ok()) << token.error();
    EXPECT_EQ(*token, "new-access");

    AuthData expected{"new-access", "the-refresh", kAna};
    EXPECT_EQ(*store.get(), expected);
    EXPECT_EQ(*load_auth_data_from_file(file), expected);

    // The renewal has already returned, so the request is in the queue and this does not block.
    auto request = server.wait_request();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/user/refresh");
    EXPECT_EQ(request.headers["content-type"], "application/json");
    EXPECT_EQ(request.headers.count("authorization"), 0u);
    EXPECT_EQ(nlohmann::json::parse(request.body),
              (nlohmann::json{{"refresh_token", "the-refresh"}}));
    // The comparison above ignores formatting; this one pins the exact bytes sent, without spaces.
    EXPECT_EQ(request.body, R"({"refresh_token":"the-refresh"})");
}

TEST_F(Renewal, BaseUrlWithTrailingSlashStillReachesTheEndpoint) {
    TestHttpServer server({"200 OK", R"({"access_token":"n"})"});
    // One trailing slash is dropped before the path is added; otherwise the target would be
    // "//user/refresh".
    ASSERT_TRUE(refresh_access_token(store, at(server.base_url() + "/")).ok());
    EXPECT_EQ(server.wait_request().target, "/user/refresh");
}

struct FailedReply {
    const char* name;
    TestHttpServer::Reply reply;
    std::string error;  // a prefix when it ends with ": "
    friend void PrintTo(const FailedReply& c, std::ostream* os) { *os << c.name; }
};

class RefusedRenewals : public Renewal, public ::testing::WithParamInterface<FailedReply> {};

// Runs once per table entry. Besides the message, it checks that one attempt was made, so a
// failure is not retried, and that the stored credentials stay as they were.
TEST_P(RefusedRenewals, FailAndLeaveTheCredentials) {
    TestHttpServer server(GetParam().reply);
    auto token = refresh_access_token(store, at(server.base_url()));
    ASSERT_FALSE(token.ok());
    const auto& want = GetParam().error;
    // A text ending in ": " is compared as a prefix because the rest comes from the JSON parser.
    // "Failed to parse refresh response: " matches whatever parser detail follows, while the other
    // texts must match in full.
    if (want.ends_with(": "))
        EXPECT_EQ(token.error().substr(0, want.size()), want) << token.error();
    else
        EXPECT_EQ(token.error(), want);
    EXPECT_EQ(server.request_count(), 1u);
    expect_unchanged();
}

// The entries cover both stages of refusal. 401, 500 and 599 fall outside 200 to 299 and fail
// before the body is looked at. 204 passes that check and fails later, because an empty text is
// not JSON. The last argument names each case after its `name` field, which must be unique and
// made of characters allowed in test names.
INSTANTIATE_TEST_SUITE_P(
    Renewal, RefusedRenewals,
    ::testing::Values(
        // The phrase is the standard one, whatever the server wrote.
        FailedReply{"Unauthorized",
                    {"401 Nope", R"({"error":"expired"})"},
                    "Refresh token failed with status: 401 Unauthorized"},
        FailedReply{"UnknownStatus",
                    {"599 Whatever", "{}"},
                    "Refresh token failed with status: 599 <unknown status code>"},
        FailedReply{"ServerError",
                    {"500 Internal Server Error", ""},
                    "Refresh token failed with status: 500 Internal Server Error"},
        FailedReply{"NoAccessToken",
                    {"200 OK", R"({"refresh_token":"x"})"},
                    "Failed to parse refresh response: missing field `access_token`"},
        FailedReply{"AccessTokenNotText",
                    {"200 OK", R"({"access_token":42})"},
                    "Failed to parse refresh response: field `access_token`: expected a string, "
                    "found number"},
        FailedReply{"NotJson", {"200 OK", "<html>ok</html>"}, "Failed to parse refresh response: "},
        FailedReply{"NumberBeyondDouble",
                    {"200 OK", R"({"access_token":"a","expires_in":1e999})"},
                    "Failed to parse refresh response: invalid JSON: number out of range"},
        FailedReply{"EmptyBody", {"204 No Content", ""}, "Failed to parse refresh response: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Renewal, ConnectionRefusedIsANetworkFailure) {
    // The port stays bound but not listening, so the connection is refused at once and the time
    // limit plays no part.
    testing::RefusingPort port;
    auto token = refresh_access_token(store, at(port.base_url()));
    ASSERT_FALSE(token.ok());
    EXPECT_TRUE(token.error().starts_with("Failed to refresh token: ")) << token.error();
    expect_unchanged();
}

TEST_F(Renewal, SilentBackendRunsIntoTheTimeLimit) {
    TestHttpServer server({"200 OK", R"({"access_token":"late"})"});
    // Must come before the renewal starts, or the server could answer at once and the limit would
    // never be reached.
    server.hold_replies();
    RefreshSettings settings = at(server.base_url());
    // Short enough to keep the test quick; the default of 30 seconds would apply otherwise.
    settings.timeout = std::chrono::milliseconds(300);
    auto token = refresh_access_token(store, settings);
    ASSERT_FALSE(token.ok());
    EXPECT_TRUE(token.error().starts_with("Failed to refresh token: ")) << token.error();
    server.release();
    expect_unchanged();
}

// The order matters: the reply is held, the request arrives, the user signs out, and only then is
// the reply released. The renewal thus gets a valid token but finds no credentials to update, and
// it must not bring the file back.
TEST_F(Renewal, SignOutDuringTheRequestDiscardsTheNewToken) {
    TestHttpServer server({"200 OK", R"({"access_token":"too-late"})"});
    server.hold_replies();
    auto pending = std::async(std::launch::async,
                              [&] { return refresh_access_token(store, at(server.base_url())); });
    server.wait_request();  // the request is out; the lock is free, so the clear goes through
    ASSERT_TRUE(store.clear().ok());
    server.release();
    auto token = pending.get();
    ASSERT_FALSE(token.ok());
    EXPECT_EQ(token.error(), "No auth data found");
    EXPECT_EQ(*store.get(), std::nullopt);
    EXPECT_FALSE(fs::exists(file));
}

TEST(RenewalBeforeLoad, FindsNothingAndSendsNothing) {
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    testing::TempDir tmp;
    auto file = tmp.path() / "auth_data.json";
    ASSERT_TRUE(save_auth_data_to_file(file, kSignedIn).ok());
    // The file holds valid credentials, but nothing has loaded them into this store, so the
    // renewal has no refresh token and stops before any request.
    CredentialStore store(file);
    TestHttpServer server({"200 OK", R"({"access_token":"n"})"});
    RefreshSettings settings;
    settings.api_base_url = server.base_url();
    auto token = refresh_access_token(store, settings);
    ASSERT_FALSE(token.ok());
    EXPECT_EQ(token.error(), "No auth data found");
    EXPECT_EQ(server.request_count(), 0u);
}

TEST(RenewalSettings, DefaultToTheConfiguredBackend) {
    RefreshSettings settings;
    EXPECT_EQ(settings.api_base_url, default_api_base_url());
    EXPECT_FALSE(settings.api_base_url.empty());
    EXPECT_EQ(settings.timeout, std::chrono::seconds(30));
}

}  // namespace
}  // namespace velmirano
