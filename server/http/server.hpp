#pragma once
// Accepts connections and runs HTTP/1.1 sessions (keep-alive) on a pool of threads.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "http/client_address.hpp"
#include "http/request.hpp"
#include "http/response.hpp"

namespace velmirano::http {

struct ServerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 8787;  // 0 picks a free port
    std::size_t threads = 4;
    std::size_t body_limit = 1024 * 1024;
    std::size_t header_limit = 16 * 1024;
    std::size_t max_connections = 1024;  // further clients wait in the listen queue
    std::chrono::seconds read_timeout{30};
    std::chrono::seconds shutdown_grace{10};
    // Work that waits on another server mostly sleeps: many threads cost little. Work that
    // computes gets no more threads than there are cores. Beyond the limits, requests of that
    // work are refused (503) rather than queued without end.
    std::size_t storing_threads = 8;
    std::size_t storing_limit = 512;
    std::size_t waiting_threads = 16;
    std::size_t waiting_limit = 64;
    std::size_t computing_threads = 2;
    std::size_t computing_limit = 32;
    TrustedProxies trusted_proxies;  // none: every request is from its connection's peer
};

/// Turns a request into a response; must not throw (the server answers 500 if it does). Called
/// on a connection thread for quick work, on a pool thread for the rest.
using RequestHandler = std::function<Response(Request&)>;

/// How one request is answered: where its work runs, and what answers it there.
struct Answer {
    Work work = Work::quick;
    RequestHandler respond;
};
/// Looks at a request once, on its connection's thread, and tells how to answer it.
using RequestRouter = std::function<Answer(Request&)>;

class Server {
  public:
    Server(ServerOptions options, RequestRouter route);
    ~Server();

    /// Binds the listening socket; throws with a readable reason when it cannot.
    void listen();
    unsigned short port() const;
    /// Serves until SIGINT/SIGTERM or stop(); requests in flight are finished first.
    void run();
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmirano::http
