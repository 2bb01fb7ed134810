/*
 * Tests the `open_url` command through the command table, so argument checks, the address filter
 * and error texts are covered together. The fixture registers the commands with an opener that
 * records each address and returns a programmable answer, and no browser is started.
 */
#include "core/url_opener.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/credential_commands.hpp"
#include "core/test_support.hpp"

namespace velmirano {
namespace {

// The open_url command with a recording opener in place of the browser.
struct OpenUrl : ::testing::Test {
    testing::TempDir tmp;
    CredentialStore store{tmp.path() / "auth_data.json"};
    std::vector<std::string> opened;
    // Starts out as success; a test assigns a failure to make the opener refuse.
    Expected<void> opener_answer;
    CommandTable table;

    void SetUp() override {
        // The lambda reads `opener_answer` at call time, so a test can change it after
        // registration.
        register_credential_commands(table, store, {}, [this](const std::string& url) {
            opened.push_back(url);
            return opener_answer;
        });
    }
    Expected<nlohmann::json> open(const std::string& url) {
        return table.invoke("open_url", {{"url", url}});
    }
};

TEST_F(OpenUrl, WebAddressesReachTheOpenerUnchanged) {
    // Upper case, a port, user information, escapes, non-ASCII letters and a space are all
    // included, to show that the address is not normalized on the way.
    const std::vector<std::string> urls = {
        "https://accounts.example.com/o/oauth2/auth?client_id=a&redirect_uri=http%3A%2F%2Fx#frag",
        "http://127.0.0.1:8787/user/google/login",
        "HTTPS://Example.COM/Path",
        "https://user@example.com:8443/ünïcode path",
    };
    for (const auto& url : urls) {
        auto result = open(url);
        EXPECT_TRUE(result.ok()) << url << ": " << result.error();
        EXPECT_TRUE(result.value().is_null());
    }
    // Comparing the whole list also proves that each address was opened once and in order.
    EXPECT_EQ(opened, urls);
}

// Near misses matter most here: a leading space, a missing slash, an empty host and "httpsx" each
// fail the prefix or host check.
TEST_F(OpenUrl, AnythingElseNeverReachesTheOpener) {
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "/etc/passwd", "/usr/bin/xterm",
          "zandrel://callback", "mailto:ana@example.com", "ftp://example.com/x", "",
          " https://x.com", "http:example.com", "https:/example.com", "http://",
          "http:///etc/passwd", "data:text/html,<script>1</script>", "httpsx://example.com"}) {
        auto result = open(url);
        ASSERT_FALSE(result.ok()) << url;
        EXPECT_EQ(result.error(), "Failed to open URL: only http and https addresses can be opened")
            << url;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(OpenUrl, OpenerFailureCarriesItsDescription) {
    opener_answer = fail("No application is registered as handling this file");
    auto result = open("https://example.com");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(),
              "Failed to open URL: No application is registered as handling this file");
}

// A missing key and a value of the wrong type fail with different texts, both before the address
// filter is reached.
TEST_F(OpenUrl, RequiresTheUrlArgument) {
    EXPECT_EQ(table.invoke("open_url", {{"href", "https://example.com"}}).error(),
              "command open_url missing required key url");
    EXPECT_EQ(table.invoke("open_url", {{"url", 5}}).error(),
              "invalid args `url` for command `open_url`: expected a string, found number");
}

}  // namespace
}  // namespace velmirano
