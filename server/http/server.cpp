#include "http/server.hpp"

#include <array>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "util/text.hpp"

namespace velmirano::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;

constexpr const char* kAllowHeaders = "Authorization, Content-Type, X-Time-Zone, X-Poll-Secret";
constexpr const char* kAllowMethods = "GET, POST, PUT, PATCH, DELETE, OPTIONS";

Request to_request(const bhttp::request<bhttp::string_body>& in) {
    Request r;
    r.method = std::string(in.method_string());
    std::string_view target = in.target();
    auto q = target.find('?');
    r.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) r.query = parse_query(target.substr(q + 1));
    r.body = in.body();
    if (auto it = in.find(bhttp::field::authorization); it != in.end())
        r.authorization = std::string(it->value());
    if (auto it = in.find("X-Time-Zone"); it != in.end()) r.time_zone = std::string(it->value());
    for (const auto& field : in) r.headers[ascii_lower(field.name_string())] = field.value();
    return r;
}

// An answer to HEAD carries the headers of the GET answer, Content-Length included, and no body.
bhttp::response<bhttp::string_body> to_beast(const Response& r, unsigned version, bool keep_alive,
                                             bool head = false) {
    bhttp::response<bhttp::string_body> out{static_cast<bhttp::status>(r.status), version};
    out.set(bhttp::field::server, "velmirano-server");
    out.set(bhttp::field::access_control_allow_origin, "*");
    if (!r.content_type.empty()) out.set(bhttp::field::content_type, r.content_type);
    for (const auto& [name, value] : r.headers) out.set(name, value);
    out.keep_alive(keep_alive);
    if (head) {
        out.content_length(r.body.size());
    } else {
        out.body() = r.body;
        out.prepare_payload();
    }
    return out;
}

}  // namespace

struct Server::Impl {
    class Session;

    ServerOptions options;
    RequestHandler handler;
    asio::io_context io;
    // Accepting and shutting down run on one strand, so the acceptor and the grace timer are never
    // touched from two threads at once.
    asio::strand<asio::io_context::executor_type> control{io.get_executor()};
    tcp::acceptor acceptor{control};
    asio::signal_set signals{control, SIGINT, SIGTERM};
    asio::steady_timer grace{control};
    asio::steady_timer accept_pause{control};
    bool accept_waiting = false;  // on `control`: no accept is pending while at the cap
    std::atomic<bool> stopping{false};
    std::mutex sessions_mutex;
    std::set<std::shared_ptr<Session>> sessions;

    Impl(ServerOptions o, RequestHandler h) : options(std::move(o)), handler(std::move(h)) {}

    Response handle(Request& request) {
        if (request.method == "OPTIONS") {
            Response r = no_content();
            r.headers = {{"Access-Control-Allow-Methods", kAllowMethods},
                         {"Access-Control-Allow-Headers", kAllowHeaders},
                         {"Access-Control-Max-Age", "600"}};
            return r;
        }
        try {
            return handler(request);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error: %s %s: %s\n", request.method.c_str(), request.path.c_str(),
                         e.what());
            return error_response(500, "INTERNAL_ERROR",
                                  "Erro interno do servidor. Tente novamente.");
        }
    }

    void do_accept();
    void on_accept(beast::error_code ec, tcp::socket socket);
    void resume_accept();
    void begin_shutdown();
};

// One connection: read a request, answer it, repeat while the client keeps the connection.
class Server::Impl::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(Impl& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {}

    void start() {
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->do_read(); });
    }

    /// Closes the connection if it is waiting for a request; a busy one closes after answering.
    void close_if_idle() {
        asio::post(stream_.get_executor(), [self = shared_from_this()] {
            if (self->idle_) self->stream_.socket().close();
        });
    }

  private:
    void do_read() {
        if (server_.stopping) return finish();
        parser_.emplace();
        parser_->body_limit(server_.options.body_limit);
        parser_->header_limit(static_cast<std::uint32_t>(server_.options.header_limit));
        idle_ = true;
        stream_.expires_after(server_.options.read_timeout);
        bhttp::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
    }

    void on_read(beast::error_code ec) {
        idle_ = false;
        if (ec) {
            // A request the parser refused gets an answer before the close; a dropped or silent
            // connection just closes.
            if (auto r = refusal_for(ec)) {
                refused_ = true;
                return do_write(to_beast(*r, 11, false), "-", "-",
                                std::chrono::steady_clock::now());
            }
            return finish();
        }
        auto started = std::chrono::steady_clock::now();
        const auto& in = parser_->get();
        Request request = to_request(in);
        Response response = server_.handle(request);
        bool keep = in.keep_alive() && !server_.stopping;
        bool head = in.method() == bhttp::verb::head;
        // Path values may be credentials (a sign-in's state): the log shows the route's pattern.
        do_write(to_beast(response, in.version(), keep, head), request.method,
                 request.route.empty() ? request.path : request.route, started);
    }

    void do_write(bhttp::response<bhttp::string_body> response, std::string method,
                  std::string path, std::chrono::steady_clock::time_point started) {
        auto message = std::make_shared<bhttp::response<bhttp::string_body>>(std::move(response));
        stream_.expires_after(server_.options.read_timeout);
        bhttp::async_write(stream_, *message,
                           [self = shared_from_this(), message, method = std::move(method),
                            path = std::move(path), started](beast::error_code ec, std::size_t) {
                               auto ms = std::chrono::duration<double, std::milli>(
                                             std::chrono::steady_clock::now() - started)
                                             .count();
                               std::fprintf(stderr, "%s %s %u %.1fms\n", method.c_str(),
                                            path.c_str(), message->result_int(), ms);
                               if (ec) return self->finish();
                               if (!message->keep_alive())
                                   return self->refused_ ? self->drain() : self->finish();
                               self->do_read();
                           });
    }

    static std::optional<Response> refusal_for(beast::error_code ec) {
        if (ec == bhttp::error::body_limit)
            return error_response(413, "PAYLOAD_TOO_LARGE", "A requisição é grande demais.");
        if (ec == bhttp::error::header_limit)
            return error_response(431, "HEADERS_TOO_LARGE",
                                  "Os cabeçalhos da requisição são grandes demais.");
        if (ec.category() != bhttp::make_error_code(bhttp::error::bad_method).category() ||
            ec == bhttp::error::end_of_stream || ec == bhttp::error::partial_message)
            return std::nullopt;
        return error_response(400, "MALFORMED_REQUEST", "A requisição HTTP é inválida.");
    }

    // After refusing a request whose rest is still arriving, the client may still be writing:
    // closing now would reset the connection and lose the answer it has not read yet. So stop
    // sending and swallow what comes, for a bounded time and size, before closing.
    void drain() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(std::chrono::seconds(2));
        stream_.async_read_some(asio::buffer(drain_buffer_),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > kDrainLimit) return self->finish();
                                    self->drain();
                                });
    }

    void finish() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.socket().close(ignored);
        std::lock_guard lock(server_.sessions_mutex);
        server_.sessions.erase(shared_from_this());
        if (server_.stopping && server_.sessions.empty())
            asio::post(server_.control, [&server = server_] { server.grace.cancel(); });
        else
            asio::post(server_.control, [&server = server_] { server.resume_accept(); });
    }

    Impl& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    bool idle_ = false;
    bool refused_ = false;
    static constexpr std::size_t kDrainLimit = 8 * 1024 * 1024;
    std::array<char, 16 * 1024> drain_buffer_{};
    std::size_t drained_ = 0;
};

void Server::Impl::do_accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        on_accept(ec, std::move(socket));
    });
}

void Server::Impl::on_accept(beast::error_code ec, tcp::socket socket) {
    if (!acceptor.is_open()) return;
    if (ec) {
        // Out of descriptors (or another passing failure): accepting again at once would only
        // fail again and spin; give finishing sessions a moment to free some.
        accept_pause.expires_after(std::chrono::milliseconds(100));
        accept_pause.async_wait([this](beast::error_code) {
            if (acceptor.is_open()) do_accept();
        });
        return;
    }
    auto session = std::make_shared<Session>(*this, std::move(socket));
    std::size_t open;
    {
        std::lock_guard lock(sessions_mutex);
        sessions.insert(session);
        open = sessions.size();
    }
    session->start();
    // At the cap, further clients wait in the listen queue until a session ends.
    if (open >= options.max_connections)
        accept_waiting = true;
    else
        do_accept();
}

// Runs on `control` whenever a session ends.
void Server::Impl::resume_accept() {
    if (!accept_waiting || !acceptor.is_open()) return;
    {
        std::lock_guard lock(sessions_mutex);
        if (sessions.size() >= options.max_connections) return;
    }
    accept_waiting = false;
    do_accept();
}

void Server::Impl::begin_shutdown() {
    if (stopping.exchange(true)) return;
    beast::error_code ignored;
    acceptor.close(ignored);
    signals.cancel(ignored);
    accept_pause.cancel();
    std::vector<std::shared_ptr<Session>> open;
    {
        std::lock_guard lock(sessions_mutex);
        open.assign(sessions.begin(), sessions.end());
    }
    for (auto& s : open) s->close_if_idle();
    if (open.empty()) return;
    // A client that never finishes its request must not hold the process for ever.
    grace.expires_after(options.shutdown_grace);
    grace.async_wait([this](beast::error_code ec) {
        if (!ec) io.stop();
    });
}

Server::Server(ServerOptions options, RequestHandler handler)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler))) {}

Server::~Server() = default;

void Server::listen() {
    auto address = asio::ip::make_address(impl_->options.host);
    tcp::endpoint endpoint{address, impl_->options.port};
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
}

unsigned short Server::port() const {
    return impl_->acceptor.local_endpoint().port();
}

void Server::run() {
    impl_->signals.async_wait([this](beast::error_code ec, int) {
        if (!ec) asio::post(impl_->control, [this] { impl_->begin_shutdown(); });
    });
    impl_->do_accept();
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < std::max<std::size_t>(impl_->options.threads, 1); ++i)
        workers.emplace_back([this] { impl_->io.run(); });
    impl_->io.run();
    for (auto& t : workers) t.join();
}

void Server::stop() {
    asio::post(impl_->control, [this] { impl_->begin_shutdown(); });
}

}  // namespace velmirano::http
