#pragma once
// A one-connection-at-a-time HTTP/1.1 server on 127.0.0.1 for tests: records each request and
// answers with a programmed reply, optionally holding the reply until the test releases it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace velmirano::testing {

class TestHttpServer {
  public:
    struct Reply {
        std::string status_line = "200 OK";  // what follows "HTTP/1.1 "
        std::string body;
    };
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;  // names lower-cased
        std::string body;
    };

    explicit TestHttpServer(Reply reply);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    /// "http://127.0.0.1:PORT"
    std::string base_url() const;
    /// Replies wait (after the request has been recorded) until `release()`.
    void hold_replies();
    void release();
    /// Blocks until a request has arrived and returns it (oldest first).
    Request wait_request();
    std::size_t request_count() const;

  private:
    void serve();
    void handle(int fd);

    int listen_fd_ = -1;
    int wake_pipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    Reply reply_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool stopping_ = false;
    std::deque<Request> unclaimed_;
    std::size_t received_ = 0;
    std::thread thread_;
};

/// A port on 127.0.0.1 that refuses connections for as long as this object lives (bound, never
/// listening, so nobody else can take it meanwhile).
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string base_url() const;

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace velmirano::testing
