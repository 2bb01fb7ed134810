// How a request's head frames it: only plainly framed requests are read, so a body can never be
// taken for a request of its own; a client that waits before sending its body is answered.
#include <boost/asio.hpp>

#include "api_fixture.hpp"

namespace velmirano::testing {
namespace {

using FramingApi = ApiTest;
namespace asio = boost::asio;

// Ends in a single CRLF, so a test can append more header lines; the blank line that closes a head
// is added separately.
const std::string kHost = "Host: 127.0.0.1\r\n";
// Complete request that tests append after a refused head. If the server took those bytes for a
// request of its own, a second status line would show up in the answer. It is built from kHost, so
// it has to stay below it: constants in one source file are initialised in order.
const std::string kSmuggled = "GET /health HTTP/1.1\r\n" + kHost + "\r\n";

// Counts matches by searching again one character past the last hit, so overlapping matches count
// too: "aa" occurs twice in "aaa". The tests pass the start of a status line to learn how many
// responses one connection returned.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// One connection driven step by step, for exchanges where the client waits on the server.
class Connection {
  public:
    // Connects at once and throws on failure, so a constructed Connection is ready for send().
    explicit Connection(unsigned short port) : socket_(io_) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
    }
    // Blocks until the whole string is written; a write error throws and fails the test.
    void send(const std::string& bytes) { asio::write(socket_, asio::buffer(bytes)); }
    /// Everything up to the end of the next response head.
    std::string read_head() {
        // read_until may take in more bytes than it was asked for. Its result n counts up to and
        // including the blank line, so the head is cut off there and the rest stays in pending_
        // for the next read.
        auto n = asio::read_until(socket_, asio::dynamic_buffer(pending_), "\r\n\r\n");
        std::string head = pending_.substr(0, n);
        pending_.erase(0, n);
        return head;
    }
    /// Everything until the server closes the connection.
    std::string read_to_end() {
        // Reading to the end finishes with an end-of-file error. Taking it in ec keeps the call
        // from throwing, and ec is not looked at, so whatever arrived before any error is
        // returned.
        boost::system::error_code ec;
        // Appends to pending_, so bytes left over by read_head() come first in the result. There
        // is no timeout: the exchange must be one after which the server closes, or the call keeps
        // waiting.
        asio::read(socket_, asio::dynamic_buffer(pending_), ec);
        return std::exchange(pending_, {});
    }

  private:
    // Must be declared before socket_, which is constructed from it and has to be destroyed first.
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    // Bytes received but not yet handed out, shared by both read methods.
    std::string pending_;
};

// Each head declares a transfer coding other than a single plain "chunked" in HTTP/1.1, so where
// its body ends is not clear. The server must refuse and close instead of guessing, as the bytes
// that follow would be read as the next request.
TEST_P(FramingApi, RefusesBodiesOfUnclearLengthAndNeverReadsThemAsRequests) {
    struct Case {
        std::string what, head;
    };
    // The heads stop after their last header line; the loop adds the closing blank line.
    const std::vector<Case> cases = {
        {"gzip", "POST /user/refresh HTTP/1.1\r\n" + kHost + "Transfer-Encoding: gzip\r\n"},
        {"identity", "POST /user/refresh HTTP/1.1\r\n" + kHost + "Transfer-Encoding: identity\r\n"},
        {"chunked, identity",
         "POST /user/refresh HTTP/1.1\r\n" + kHost + "Transfer-Encoding: chunked, identity\r\n"},
        {"chunked on one line, identity on another",
         "POST /user/refresh HTTP/1.1\r\n" + kHost +
             "Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n"},
        {"gzip, chunked",
         "POST /user/refresh HTTP/1.1\r\n" + kHost + "Transfer-Encoding: gzip, chunked\r\n"},
        {"chunked twice",
         "POST /user/refresh HTTP/1.1\r\n" + kHost + "Transfer-Encoding: chunked, chunked\r\n"},
        {"chunked in HTTP/1.0",
         "POST /user/refresh HTTP/1.0\r\n" + kHost + "Transfer-Encoding: chunked\r\n"},
        {"a GET with gzip", "GET /health HTTP/1.1\r\n" + kHost + "Transfer-Encoding: gzip\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string answer = server().exchange_bytes(c.head + "\r\n" + kSmuggled);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 400 ")) << answer.substr(0, 200);
        // The bytes after the head form a valid GET /health, so a server that read on would answer
        // twice and the count would be 2.
        EXPECT_EQ(count_of(answer, "HTTP/1.1 "), 1u) << "exactly one answer: " << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos);
        EXPECT_NE(answer.find("\"MALFORMED_REQUEST\""), std::string::npos);
    }
    // The refusals close their own connections but must leave the server answering others.
    EXPECT_EQ(get("/health", "").status, 200u);
}

TEST_P(FramingApi, ReadsAChunkedBodyAndServesTheNextRequestAfterIt) {
    std::string body = R"({"refresh_token":"nenhum"})";
    char size[16];
    // Chunk sizes are written in hexadecimal: the 26-byte body gives "1a". A decimal "26" would
    // announce 38 bytes and swallow the terminator.
    std::snprintf(size, sizeof size, "%zx", body.size());
    // Two requests in one write. The zero-length chunk and its blank line end the first body, and
    // the next byte must be read as the start of GET /health, which asks for the connection to be
    // closed after it.
    std::string answer = server().exchange_bytes(
        "POST /user/refresh HTTP/1.1\r\n" + kHost +
        "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" + size + "\r\n" +
        body + "\r\n0\r\n\r\nGET /health HTTP/1.1\r\n" + kHost + "Connection: close\r\n\r\n");
    // A 401 for the token, not a 400, shows that the chunks were decoded and the JSON inside was
    // read.
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 401 ")) << answer.substr(0, 200);
    EXPECT_NE(answer.find("INVALID_REFRESH_TOKEN"), std::string::npos);
    EXPECT_EQ(count_of(answer, "HTTP/1.1 "), 2u) << answer;
    EXPECT_NE(answer.find("HTTP/1.1 200 "), std::string::npos);
}

TEST_P(FramingApi, WantsExactlyOneHostInHttp11) {
    struct Case {
        std::string what, bytes, status_line;
    };
    // A repeated Host is refused even when both lines agree, and in HTTP/1.0 as well, where
    // leaving it out is allowed.
    const std::vector<Case> cases = {
        {"no Host", "GET /health HTTP/1.1\r\n\r\n", "HTTP/1.1 400 "},
        {"two Host lines",
         "GET /health HTTP/1.1\r\n" + kHost + "Host: exemplo.com\r\n\r\n" + kSmuggled,
         "HTTP/1.1 400 "},
        {"the same Host twice", "GET /health HTTP/1.1\r\n" + kHost + kHost + "\r\n",
         "HTTP/1.1 400 "},
        {"two Host lines in HTTP/1.0",
         "GET /health HTTP/1.0\r\n" + kHost + "Host: exemplo.com\r\n\r\n", "HTTP/1.1 400 "},
        {"HTTP/1.0 needs none", "GET /health HTTP/1.0\r\n\r\n", "HTTP/1.0 200 "},
        {"one Host", "GET /health HTTP/1.1\r\n" + kHost + "Connection: close\r\n\r\n",
         "HTTP/1.1 200 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string answer = server().exchange_bytes(c.bytes);
        EXPECT_TRUE(answer.starts_with(c.status_line)) << answer.substr(0, 200);
        // Searches for "HTTP/1." without the minor version, because the HTTP/1.0 request is
        // answered with an HTTP/1.0 status line.
        EXPECT_EQ(count_of(answer, "HTTP/1."), 1u) << answer;
        if (c.status_line.find(" 400 ") != std::string::npos) {
            EXPECT_NE(answer.find("Connection: close"), std::string::npos);
        }
    }
}

TEST_P(FramingApi, AnswersExpectContinueBeforeTheBodyIsSent) {
    std::string body = R"({"refresh_token":"nenhum"})";
    Connection c(server().port());
    // Sends the head alone. Connection: close is what lets read_to_end() return after the final
    // answer.
    c.send("POST /user/refresh HTTP/1.1\r\n" + kHost +
           "Content-Type: application/json\r\nExpect: 100-continue\r\nConnection: close\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n");
    // Blocks until the interim answer arrives, so the body goes out only after the server has
    // asked for it. The exact comparison also rules out extra headers in that answer.
    EXPECT_EQ(c.read_head(), "HTTP/1.1 100 Continue\r\n\r\n");
    c.send(body);
    std::string answer = c.read_to_end();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 401 ")) << answer.substr(0, 200);
    EXPECT_NE(answer.find("INVALID_REFRESH_TOKEN"), std::string::npos);
}

TEST_P(FramingApi, RefusesAnExpectedBodyAtOnceWhenItsHeadIsRefused) {
    struct Case {
        std::string what, head, status_line;
    };
    // One refusal for each part of the head that can rule a body out: its length, the expectation
    // itself and the transfer coding. The first declares 2000000 bytes, above the mebibyte
    // (1048576) that the body limit test goes by.
    const std::vector<Case> cases = {
        {"a body over the limit",
         "POST /user/refresh HTTP/1.1\r\n" + kHost +
             "Expect: 100-continue\r\nContent-Length: 2000000\r\n\r\n",
         "HTTP/1.1 413 "},
        {"an expectation the server does not know",
         "POST /user/refresh HTTP/1.1\r\n" + kHost + "Expect: 200-ok\r\nContent-Length: 10\r\n\r\n",
         "HTTP/1.1 417 "},
        {"a transfer coding it does not take",
         "POST /user/refresh HTTP/1.1\r\n" + kHost +
             "Expect: 100-continue\r\nTransfer-Encoding: gzip\r\n\r\n",
         "HTTP/1.1 400 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connection connection(server().port());
        // The body is never sent: the final answer comes without it, and no 100 before it.
        connection.send(c.head);
        std::string answer = connection.read_to_end();
        EXPECT_TRUE(answer.starts_with(c.status_line)) << answer.substr(0, 200);
        // An interim 100 would add a second status line, so a count of 1 proves that none was
        // sent.
        EXPECT_EQ(count_of(answer, "HTTP/1.1 "), 1u) << answer;
    }
}

VELMIRANO_ON_EVERY_ENGINE(FramingApi);

}  // namespace
}  // namespace velmirano::testing
