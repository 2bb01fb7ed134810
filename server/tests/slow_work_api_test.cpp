// Requests that wait on the language model or burn CPU on password hashing never hold the
// threads that serve everyone else; beyond a bound they are refused, not queued without end.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "test_server.hpp"

namespace velmirano::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;
using nlohmann::json;

// Used both in the stub's reply and in the test's check, so a match shows that the text really
// came through the model.
const std::string kAnswer = "Anotei: comprar pão.";

// A chat-completions endpoint that holds every answer until the test releases them.
class HeldModel {
  public:
    // Port 0 lets the system choose a free port. The acceptor is already listening when the
    // constructor ends, so `url()` is valid at once. The thread starts in the body, when every
    // member it uses has been constructed.
    HeldModel() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
        accepting_ = std::thread([this] { accept_loop(); });
    }
    ~HeldModel() {
        // Must come first: a `serve` thread still waiting for the release would otherwise never
        // end, and the joins below would hang.
        release();
        {
            // The lock is dropped before the wake-up connection is made, because `accept_loop`
            // needs the same mutex to see the flag.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // A last connection wakes the blocking accept so that it sees the stop.
        beast::error_code ignored;
        tcp::socket poke(io_);
        poke.connect(acceptor_.local_endpoint(), ignored);
        // Joined before the loop over `connections_`: once the accepting thread has ended, nothing
        // appends to the vector and it can be walked without the lock.
        accepting_.join();
        for (auto& t : connections_) t.join();
    }

    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/v1";
    }

    /// Returns once `n` requests have arrived and are being held.
    void wait_for_held(int n) {
        // `held_` counts arrivals and is never lowered, so this waits for the total since
        // construction, not for the number waiting now.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_ >= n; });
    }

    void release() {
        std::lock_guard lock(mutex_);
        // Never reset, so a request that arrives after the release is answered immediately. The
        // test's last message depends on this.
        released_ = true;
        changed_.notify_all();
    }

  private:
    void accept_loop() {
        for (;;) {
            tcp::socket socket(io_);
            beast::error_code ec;
            acceptor_.accept(socket, ec);
            // Taken only after `accept` returns, so the lock is not held while blocking. It guards
            // `connections_` and `stopping_`; checking the flag before starting a thread keeps the
            // destructor's wake-up connection from being served.
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            if (!ec)
                connections_.emplace_back(
                    [this, s = std::move(socket)]() mutable { serve(std::move(s)); });
        }
    }

    void serve(tcp::socket socket) {
        beast::flat_buffer buffer;
        bhttp::request<bhttp::string_body> request;
        beast::error_code ec;
        bhttp::read(socket, buffer, request, ec);
        // A connection that closes or fails before a whole request has arrived is not counted as
        // held.
        if (ec) return;
        {
            std::unique_lock lock(mutex_);
            ++held_;
            // One condition variable serves both directions: this wakes `wait_for_held`, and
            // `release` wakes the threads waiting here. As the waiters have different conditions,
            // `notify_one` could wake the wrong one.
            changed_.notify_all();
            changed_.wait(lock, [&] { return released_; });
        }
        // The structured reply is JSON inside JSON: this object is dumped to text and becomes the
        // string `content` of the assistant message in the completion.
        json content = {{"answer", kAnswer},
                        {"tasks", json::array({{{"title", "Comprar pão"},
                                                {"group", "Casa"},
                                                {"type", "quick"},
                                                {"estimate", 15},
                                                {"start", nullptr}}})},
                        {"suggestedReplies", json::array()}};
        json completion = {
            {"choices",
             json::array({{{"index", 0},
                           {"message", {{"role", "assistant"}, {"content", content.dump()}}},
                           {"finish_reason", "stop"}}})}};
        // 11 is Beast's notation for HTTP/1.1.
        bhttp::response<bhttp::string_body> response{bhttp::status::ok, 11};
        response.set(bhttp::field::content_type, "application/json");
        response.body() = completion.dump();
        response.keep_alive(false);
        // Sets Content-Length from the body, so it has to follow the assignment of the body.
        response.prepare_payload();
        // Errors go to `ec` and are ignored; the throwing overload would end the whole test
        // program if the server had already hung up, since nothing in this thread catches.
        bhttp::write(socket, response, ec);
        socket.shutdown(tcp::socket::shutdown_both, ec);
    }

    // Declared before `acceptor_`, which is constructed from it and must be destroyed first.
    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread accepting_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> connections_;
    // This counter, the two flags below and `connections_` are shared between threads and guarded
    // by `mutex_`.
    int held_ = 0;
    bool released_ = false;
    bool stopping_ = false;
};

TEST(SlowWork, HeldModelAnswersStallNobodyElseAndExtraOnesAreRefused) {
    // Declared before the server, so it is destroyed after it and its address stays valid for as
    // long as the server may ask.
    HeldModel model;
    // The test server runs four connection threads: eight held answers would stall them all if
    // the model were asked on them.
    TestServer server("sqlite", {"--assistant-url", model.url(), "--assistant-model", "stub",
                                 "--waiting-limit", "8"});
    auto asker = sign_up(server);
    auto other = sign_up(server);
    ASSERT_EQ(server
                  .request("POST", "/tasks", json{{"tasks", json::array({{{"title", "Ler"}}})}},
                           other.token)
                  .status,
              201u);
    auto conversation =
        server.request("POST", "/agent/conversations", std::nullopt, asker.token).body["id"];
    auto say = [&] {
        return server.request(
            "POST", "/agent/conversations/" + conversation.get<std::string>() + "/messages",
            json{{"content", "comprar pão"}, {"previewMode", true}}, asker.token);
    };

    std::vector<std::future<HttpReply>> held;
    // `std::launch::async` forces a thread for each request. With the default policy a call could
    // be deferred until `get()`, and the wait below would never see eight arrivals.
    for (int i = 0; i < 8; ++i) held.push_back(std::async(std::launch::async, say));
    model.wait_for_held(8);

    // From here to the release the checks are EXPECT on purpose: an ASSERT would leave the test
    // with the model still holding, and the futures' destructors would block on requests that
    // nobody releases.
    EXPECT_EQ(server.request("GET", "/health").status, 200u);
    auto tasks = server.request("GET", "/tasks", std::nullopt, other.token);
    EXPECT_EQ(tasks.status, 200u);
    EXPECT_EQ(tasks.body.size(), 1u);
    // The ninth request, sent while eight places are taken and the limit is 8. It has to be
    // refused at once, because the release comes only after it returns.
    auto refused = say();
    EXPECT_EQ(refused.status, 503u);
    EXPECT_EQ(refused.body["code"], "SERVER_BUSY");
    EXPECT_EQ(refused.body["message"],
              "O servidor está ocupado no momento. Tente novamente em instantes.");

    model.release();
    for (auto& f : held) {
        auto r = f.get();
        ASSERT_EQ(r.status, 201u) << r.raw;
        EXPECT_EQ(r.body["assistantMessage"]["content"], kAnswer) << "the model's own answer";
    }
    EXPECT_EQ(say().status, 201u) << "the freed places take new requests";
    auto listed = server.request("GET", "/agent/conversations/" + conversation.get<std::string>(),
                                 std::nullopt, asker.token);
    ASSERT_EQ(listed.status, 200u);
}

TEST(SlowWork, SignInFailuresAreLimitedPerClientAddressToo) {
    TestServer server("sqlite");
    auto user = sign_up(server);
    // Wrong passwords for many addresses, none of which reaches its own limit. The forwarded
    // address changes each time, but no proxy is configured, so it is not believed.
    std::map<unsigned, int> answers;
    for (int i = 0; i < 55; ++i)
        ++answers[server
                      .request("POST", "/user/login",
                               json{{"email", "alvo" + std::to_string(i) + "@example.com"},
                                    {"password", "errada"}},
                               {}, {{"X-Forwarded-For", "198.51.100." + std::to_string(i)}})
                      .status];
    // The first 50 failures get 401 and the remaining 5 get 429. Had the forwarded header been
    // believed, each attempt would have counted for a different client and all 55 would be 401.
    EXPECT_EQ(answers, (std::map<unsigned, int>{{401u, 50}, {429u, 5}}));
    // Even the right password of an account with no failures is refused, so the block hangs on the
    // client address and not on the account.
    auto blocked = server.request("POST", "/user/login",
                                  json{{"email", user.email}, {"password", user.password}});
    EXPECT_EQ(blocked.status, 429u);
    EXPECT_EQ(blocked.body["code"], "TOO_MANY_ATTEMPTS");
    EXPECT_EQ(blocked.body["message"],
              "Muitas tentativas de entrar a partir desta rede. Aguarde alguns minutos e tente de "
              "novo.");
}

TEST(SlowWork, BehindANamedProxyTheForwardedAddressIsTheClient) {
    // The test connects over loopback, so naming that address makes the test itself the proxy
    // whose forwarded header is believed.
    TestServer server("sqlite", {"--trusted-proxy", "127.0.0.1"});
    auto user = sign_up(server);
    auto sign_in = [&](const std::string& email, const std::string& password,
                       const std::string& client) {
        return server
            .request("POST", "/user/login", json{{"email", email}, {"password", password}}, {},
                     {{"X-Forwarded-For", client}})
            .status;
    };
    // Uses up exactly the 50 failures allowed for one forwarded address; the assertion also shows
    // that none of them is blocked early.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(sign_in("alvo" + std::to_string(i) + "@example.com", "errada", "198.51.100.7"),
                  401u);
    EXPECT_EQ(sign_in(user.email, user.password, "198.51.100.7"), 429u);
    EXPECT_EQ(sign_in(user.email, user.password, "198.51.100.8"), 200u)
        << "another client behind the same proxy is not blocked";
}

TEST(SlowWork, RightPasswordsDoNotCountAgainstTheClient) {
    TestServer server("sqlite");
    auto user = sign_up(server);
    // 55 is more than the 50 failures allowed. If successes counted too, sign-in 50, the
    // fifty-first, would be the first to get 429.
    for (int i = 0; i < 55; ++i)
        ASSERT_EQ(server
                      .request("POST", "/user/login",
                               json{{"email", user.email}, {"password", user.password}})
                      .status,
                  200u)
            << "sign-in " << i;
}

}  // namespace
}  // namespace velmirano::testing
