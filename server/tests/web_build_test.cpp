// The server hands the web build to browsers without shadowing the API.
#include <fstream>

#include "api_fixture.hpp"

namespace velmirano::testing {
namespace {

TEST(WebBuild, ServesPagesAndHashedAssetsBesideTheApi) {
    auto ui = std::filesystem::temp_directory_path() / ("velmirano-ui-" + unique_email("x"));
    std::filesystem::create_directories(ui / "assets");
    std::ofstream(ui / "index.html") << "<!doctype html><title>Velmirano</title>";
    std::ofstream(ui / "assets" / "index-Ab12.js") << "console.log(1)";
    std::ofstream(ui / "favicon.svg") << "<svg/>";
    // Lies beside the UI folder, just where "/assets/../../outside.txt" leads. Because the file
    // exists, a 404 below means the path was refused and not merely empty.
    std::ofstream(ui.parent_path() / "outside.txt") << "secret";
    TestServer server("sqlite", {"--ui-dir", ui.string()});

    // None of these paths has a file of its own, apart from the index behind "/", yet each must
    // answer index.html, query string included.
    for (const char* page :
         {"/", "/calendar", "/auth", "/task-window", "/google-callback?login=success"}) {
        SCOPED_TRACE(page);
        auto r = server.request("GET", page);
        EXPECT_EQ(r.status, 200u);
        EXPECT_EQ(r.headers["content-type"], "text/html; charset=utf-8");
        EXPECT_NE(r.raw.find("<title>Velmirano</title>"), std::string::npos);
    }
    auto script = server.request("GET", "/assets/index-Ab12.js");
    EXPECT_EQ(script.status, 200u);
    EXPECT_EQ(script.headers["content-type"], "text/javascript; charset=utf-8");
    // The name of a hashed asset changes with its content, so browsers may keep it for good.
    EXPECT_NE(script.headers["cache-control"].find("immutable"), std::string::npos);
    EXPECT_EQ(server.request("GET", "/favicon.svg").headers["content-type"], "image/svg+xml");

    // Tries the climb plainly, percent-encoded and from the root. The missing script must answer
    // 404 too, not fall back to the page as "/calendar" does.
    for (const char* outside : {"/assets/../../outside.txt", "/assets/%2e%2e/%2e%2e/outside.txt",
                                "/../outside.txt", "/assets/missing.js"})
        EXPECT_EQ(server.request("GET", outside).status, 404u) << outside;
    EXPECT_EQ(server.request("GET", "/health").body["status"], "ok");
    // A 401 shows the request reached the API; the page fallback would have answered 200 with
    // HTML.
    EXPECT_EQ(server.request("GET", "/user/login").status, 401u) << "API paths are the API's";

    // HEAD answers the page's length without the page, so the next answer on the connection
    // starts right after the headers.
    std::string both = server.exchange_bytes(
        "HEAD /calendar HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    auto end_of_head = both.find("\r\n\r\n");
    ASSERT_NE(end_of_head, std::string::npos) << both;
    std::string head = both.substr(0, end_of_head);
    EXPECT_TRUE(head.starts_with("HTTP/1.1 200 ")) << head;
    // 39 is the length of index.html as written above: 15 for the doctype, 7 and 8 for the title
    // tags and 9 for the name.
    EXPECT_NE(head.find("Content-Length: 39"), std::string::npos) << head;
    // Skips the four bytes of the blank line. Any page text sent after the HEAD headers would
    // stand here in place of the second status line.
    EXPECT_TRUE(both.substr(end_of_head + 4).starts_with("HTTP/1.1 200 ")) << both;
    EXPECT_EQ(both.find("<title>"), std::string::npos) << both;
    std::filesystem::remove_all(ui);
    std::filesystem::remove(ui.parent_path() / "outside.txt");
}

}  // namespace
}  // namespace velmirano::testing
