#pragma once
// Accepts connections and runs HTTP/1.1 sessions (keep-alive) on a pool of threads.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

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
};

/// Turns a request into a response; must not throw (the server answers 500 if it does).
using RequestHandler = std::function<Response(Request&)>;

class Server {
  public:
    Server(ServerOptions options, RequestHandler handler);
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
