#include "http/server.hpp"

#include <array>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "http/compression.hpp"
#include "http/framing.hpp"
#include "http/request_log.hpp"
#include "util/text.hpp"

namespace velmirano::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;

constexpr const char* kAllowHeaders =
    "Authorization, Content-Type, X-Time-Zone, X-Poll-Secret, If-Match";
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

using OutMessage = bhttp::response<bhttp::span_body<const char>>;

// A response on its way out: the message's body points into `response` or `compressed`, so both
// live as long as the write.
struct Outgoing {
    Response response;
    std::shared_ptr<const std::string> compressed;
    OutMessage message;
};

bool is_json(const Response& r) {
    return r.content_type.starts_with("application/json");
}

// An answer to HEAD carries the headers of the GET answer, Content-Length included, and no body.
// A JSON body worth compressing goes gzipped to a client that accepts it.
std::shared_ptr<Outgoing> to_beast(Response r, unsigned version, bool keep_alive, bool head = false,
                                   bool gzip_ok = false) {
    auto out = std::make_shared<Outgoing>();
    out->response = std::move(r);
    const Response& res = out->response;
    OutMessage& m = out->message;
    m.result(static_cast<bhttp::status>(res.status));
    m.version(version);
    m.set(bhttp::field::server, "velmirano-server");
    m.set(bhttp::field::access_control_allow_origin, "*");
    m.set(bhttp::field::access_control_expose_headers, "ETag");
    if (!res.content_type.empty()) m.set(bhttp::field::content_type, res.content_type);
    for (const auto& [name, value] : res.headers) m.set(name, value);
    const std::string* body = &res.payload();
    if (is_json(res) || res.status == 304) m.set(bhttp::field::vary, "Accept-Encoding");
    if (gzip_ok && is_json(res) && body->size() >= kCompressFrom) {
        out->compressed = res.gzip_body
                              ? res.gzip_body
                              : std::make_shared<const std::string>(gzip(*body, kGzipLevel));
        body = out->compressed.get();
        m.set(bhttp::field::content_encoding, "gzip");
    }
    m.keep_alive(keep_alive);
    // A 304 carries no body, and no length either: a cache would take a length for the stored
    // body's.
    if (res.status == 304) return out;
    if (head) {
        m.content_length(body->size());
    } else {
        m.body() = {body->data(), body->size()};
        m.prepare_payload();
    }
    return out;
}

}  // namespace

// A pool for one kind of slow work, with a cap on the requests it holds (running or queued).
struct Lane {
    asio::thread_pool pool;
    std::size_t limit;
    std::atomic<std::size_t> held{0};

    Lane(std::size_t threads, std::size_t limit)
        : pool(std::max<std::size_t>(threads, 1)), limit(limit) {}

    bool try_take() {
        if (held.fetch_add(1) < limit) return true;
        held.fetch_sub(1);
        return false;
    }
};

Response server_busy() {
    Response r = error_response(
        503, "SERVER_BUSY", "O servidor está ocupado no momento. Tente novamente em instantes.");
    r.headers.emplace_back("Retry-After", "5");
    return r;
}

struct Server::Impl {
    class Session;

    ServerOptions options;
    RequestRouter route;
    // One event loop per I/O thread, each connection on one of them for its whole life, as
    // nginx runs one per worker: a connection's steps then never hand over between threads,
    // which cost more than the steps themselves. `io` is the first loop and also accepts.
    asio::io_context io{1};
    std::vector<std::unique_ptr<asio::io_context>> more_loops;
    std::size_t next_loop = 0;  // on `control`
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

    Lane storing{options.storing_threads, options.storing_limit};
    Lane waiting{options.waiting_threads, options.waiting_limit};
    Lane computing{options.computing_threads, options.computing_limit};

    Impl(ServerOptions o, RequestRouter r) : options(std::move(o)), route(std::move(r)) {
        for (std::size_t i = 1; i < std::max<std::size_t>(options.threads, 1); ++i)
            more_loops.push_back(std::make_unique<asio::io_context>(1));
    }

    // Connections are dealt to the loops in turn.
    asio::io_context& loop_for_next_connection() {
        std::size_t at = next_loop++ % (more_loops.size() + 1);
        return at == 0 ? io : *more_loops[at - 1];
    }

    Lane* lane_for(Work work) {
        switch (work) {
            case Work::stores:
                return &storing;
            case Work::waits:
                return &waiting;
            case Work::computes:
                return &computing;
            case Work::quick:
                break;
        }
        return nullptr;
    }

    Answer answer_for(Request& request) {
        if (request.method == "OPTIONS") return {Work::quick, preflight};
        try {
            return route(request);
        } catch (const std::exception& e) {
            return {Work::quick, [why = std::string(e.what())](Request& r) {
                        return internal_error(r, why.c_str());
                    }};
        }
    }

    static Response handle(Request& request, const Answer& answer) {
        try {
            return answer.respond(request);
        } catch (const std::exception& e) {
            return internal_error(request, e.what());
        }
    }

    static Response preflight(Request&) {
        Response r = no_content();
        r.headers = {{"Access-Control-Allow-Methods", kAllowMethods},
                     {"Access-Control-Allow-Headers", kAllowHeaders},
                     {"Access-Control-Max-Age", "600"}};
        return r;
    }

    static Response internal_error(const Request& request, const char* why) {
        std::fprintf(stderr, "error: %s %s: %s\n", request.method.c_str(), request.path.c_str(),
                     why);
        return error_response(500, "INTERNAL_ERROR", "Erro interno do servidor. Tente novamente.");
    }

    void do_accept();
    void on_accept(beast::error_code ec, tcp::socket socket);
    void resume_accept();
    void begin_shutdown();
};

// One connection: read a request, answer it, repeat while the client keeps the connection.
class Server::Impl::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(Impl& server, tcp::socket socket)
        : server_(server), client_address_(address_of(socket)), stream_(std::move(socket)) {}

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
        bhttp::async_read_header(stream_, buffer_, *parser_,
                                 [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                     self->on_header(ec);
                                 });
    }

    // The head decides, before any of the body is read, whether the request is taken at all: a
    // refused one is answered and the connection closed, so its body is never read as a request.
    void on_header(beast::error_code ec) {
        idle_ = false;
        if (ec) return on_read(ec);
        const auto& head = parser_->get();
        if (auto r = refuse_head(head, head.version())) return refuse(std::move(*r));
        if (parser_->is_done()) return on_read({});
        if (!expects_continue(head, head.version())) return read_body();
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) return self->finish();
                              self->read_body();
                          });
    }

    void read_body() {
        bhttp::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
    }

    void refuse(Response r) {
        refused_ = true;
        do_write(to_beast(std::move(r), 11, false), "-", "-", std::chrono::steady_clock::now());
    }

    void on_read(beast::error_code ec) {
        if (ec) {
            // A request the parser refused gets an answer before the close; a dropped or silent
            // connection just closes.
            if (auto r = refusal_for(ec)) return refuse(std::move(*r));
            return finish();
        }
        auto started = std::chrono::steady_clock::now();
        const auto& in = parser_->get();
        Request request = to_request(in);
        request.client_address = server_.options.trusted_proxies.client_of(
            client_address_, request.header("x-forwarded-for"));
        Reply reply{in.version(), in.keep_alive(), in.method() == bhttp::verb::head, started};
        Answer answer = server_.answer_for(request);
        Lane* lane = server_.lane_for(answer.work);
        if (!lane) {
            Response response = server_.handle(request, answer);
            return respond(std::move(request), std::move(response), reply);
        }
        if (!lane->try_take()) return respond(std::move(request), server_busy(), reply);
        // The connection waits for the pool's answer, its thread serves others meanwhile; the
        // guard keeps the I/O threads running until the answer is written.
        asio::post(lane->pool, [self = shared_from_this(), lane, reply,
                                request = std::move(request), answer = std::move(answer),
                                guard = asio::make_work_guard(server_.io)]() mutable {
            Response response = self->server_.handle(request, answer);
            lane->held.fetch_sub(1);
            asio::post(self->stream_.get_executor(),
                       [self, reply, request = std::move(request), response = std::move(response),
                        guard = std::move(guard)]() mutable {
                           self->respond(std::move(request), std::move(response), reply);
                       });
        });
    }

    struct Reply {
        unsigned version;
        bool keep_alive;
        bool head;
        std::chrono::steady_clock::time_point started;
    };

    void respond(Request request, Response response, const Reply& reply) {
        bool keep = reply.keep_alive && !server_.stopping;
        // Path values may be credentials (a sign-in's state): the log shows the route's pattern.
        do_write(
            to_beast(std::move(response), reply.version, keep, reply.head, accepts_gzip(request)),
            request.method, request.route.empty() ? request.path : request.route, reply.started);
    }

    void do_write(std::shared_ptr<Outgoing> out, std::string method, std::string path,
                  std::chrono::steady_clock::time_point started) {
        stream_.expires_after(server_.options.read_timeout);
        auto* message = &out->message;
        bhttp::async_write(stream_, *message,
                           [self = shared_from_this(), out, message, method = std::move(method),
                            path = std::move(path), started](beast::error_code ec, std::size_t) {
                               auto ms = std::chrono::duration<double, std::milli>(
                                             std::chrono::steady_clock::now() - started)
                                             .count();
                               request_log::add(self->stream_.get_executor(), method, path,
                                                message->result_int(), ms);
                               if (ec) return self->finish();
                               if (!message->keep_alive())
                                   return self->refused_ ? self->drain() : self->finish();
                               self->do_read();
                           });
    }

    // The peer of a connection never changes: asked once, not on every request.
    static std::string address_of(const tcp::socket& socket) {
        beast::error_code ec;
        auto peer = socket.remote_endpoint(ec);
        return ec ? std::string() : peer.address().to_string();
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
    const std::string client_address_;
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
    acceptor.async_accept(
        loop_for_next_connection(),
        [this](beast::error_code ec, tcp::socket socket) { on_accept(ec, std::move(socket)); });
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

Server::Server(ServerOptions options, RequestRouter route)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(route))) {}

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
    // The other loops wait for connections until the first one, which accepts them, is done:
    // then every session has ended, or the grace period ran out and they are given up.
    std::vector<std::thread> workers;
    for (auto& loop : impl_->more_loops)
        workers.emplace_back([&loop] {
            auto guard = asio::make_work_guard(*loop);
            loop->run();
            request_log::flush();
        });
    impl_->io.run();
    request_log::flush();
    for (auto& loop : impl_->more_loops) loop->stop();
    for (auto& t : workers) t.join();
}

void Server::stop() {
    asio::post(impl_->control, [this] { impl_->begin_shutdown(); });
}

}  // namespace velmirano::http
