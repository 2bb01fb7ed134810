/*
 * Forks and executes a server process for a test, learns its port from the first line it prints,
 * and gives each HTTP call a connection of its own. A TestServer prepares its folder, database and
 * secret file first, because start() passes all three on the command line, and its destructor
 * works backwards: process, database, folder. request() adds the token and JSON header, then goes
 * through request_raw() to exchange(), which fetch_url() also uses, while exchange_bytes() works
 * below HTTP. Setup that fails throws an exception.
 */
#include "test_server.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <cstdlib>
#include <fstream>
#include <pqxx/pqxx>
#include <random>
#include <stdexcept>

namespace velmirano::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;

// The process id separates test programs running side by side and the counter separates calls
// within one, giving for example "4242_73190_0". Digits and underscores suit file names, database
// names and email addresses alike.
std::string random_suffix() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    return std::to_string(::getpid()) + "_" + std::to_string(rd() % 1000000) + "_" +
           std::to_string(counter++);
}

std::string postgres_admin_url() {
    const char* url = std::getenv("VELMIRANO_TEST_POSTGRES");
    return url ? url : "";
}

// Replaces the database name at the end of a postgres URL.
std::string with_database(const std::string& url, const std::string& name) {
    // Keeps everything up to and including the last slash: a URL ending in "/admin" becomes one
    // ending in "/velmirano_test_7". Anything after that slash is replaced, not just the name.
    auto slash = url.rfind('/');
    return url.substr(0, slash + 1) + name;
}

}  // namespace

std::vector<EngineName> engines() {
    return {"sqlite", "postgres"};
}

std::optional<std::string> engine_unavailable(const EngineName& engine) {
    // An unset variable and an empty one count the same, since postgres_admin_url() turns both
    // into an empty string.
    if (engine == "postgres" && postgres_admin_url().empty())
        return "VELMIRANO_TEST_POSTGRES is not set (make test starts a PostgreSQL server and sets "
               "it)";
    return std::nullopt;
}

TestDatabase::TestDatabase(const EngineName& engine, const std::filesystem::path& dir) {
    if (engine == "sqlite") {
        // Leaves pg_name_ empty, which tells the destructor there is nothing to drop. The file
        // itself goes with the folder it lies in.
        url_ = "sqlite:" + (dir / "test.db").string();
        return;
    }
    admin_url_ = postgres_admin_url();
    pg_name_ = "velmirano_test_" + random_suffix();
    pqxx::connection admin(admin_url_);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, so this must stay a
    // nontransaction; the same holds for the DROP in the destructor.
    pqxx::nontransaction tx(admin);
    tx.exec("CREATE DATABASE " + tx.quote_name(pg_name_));
    url_ = with_database(admin_url_, pg_name_);
}

TestDatabase::~TestDatabase() {
    if (pg_name_.empty()) return;
    try {
        pqxx::connection admin(admin_url_);
        pqxx::nontransaction tx(admin);
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail. Errors are swallowed below because an exception must not leave a destructor.
        tx.exec("DROP DATABASE IF EXISTS " + tx.quote_name(pg_name_) + " WITH (FORCE)");
    } catch (const std::exception&) {
    }
}

TestServer::TestServer(const EngineName& engine, std::vector<std::string> extra_args)
    : extra_args_(std::move(extra_args)) {
    dir_ = std::filesystem::temp_directory_path() / ("velmirano-server-test-" + random_suffix());
    std::filesystem::create_directories(dir_);
    db_ = std::make_unique<TestDatabase>(engine, dir_);
    database_url_ = db_->url();
    secret_ = "test-secret-" + random_suffix() + "-0123456789abcdef0123456789";
    // The temporary stream closes at the end of this statement, so the secret is on disk before
    // start() launches the process that reads it.
    std::ofstream(dir_ / "jwt-secret") << secret_;
    start();
}

TestServer::TestServer(const TestServer& first, std::vector<std::string> extra_args)
    : database_url_(first.database_url_),
      extra_args_(std::move(extra_args)),
      secret_(first.secret_) {
    // This server gets its own folder, log and secret file but leaves db_ empty, so its destructor
    // does not drop the database that `first` owns.
    dir_ = std::filesystem::temp_directory_path() / ("velmirano-server-test-" + random_suffix());
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "jwt-secret") << secret_;
    start();
}

TestServer::~TestServer() {
    if (pid_ > 0) {
        // The process is killed and reaped before its database and folder are removed, so it
        // cannot write to them meanwhile.
        kill(SIGKILL);
        wait();
    }
    db_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TestServer::start() {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    // Port 0 lets the system pick a free port, so servers can run side by side; the real number
    // comes back through the pipe.
    std::vector<std::string> args = {VELMIRANO_SERVER_BIN,
                                     "--port",
                                     "0",
                                     "--host",
                                     "127.0.0.1",
                                     "--database",
                                     database_url_,
                                     "--data-dir",
                                     dir_.string(),
                                     "--jwt-secret-file",
                                     (dir_ / "jwt-secret").string(),
                                     "--threads",
                                     "4"};
    args.insert(args.end(), extra_args_.begin(), extra_args_.end());
    std::string log = (dir_ / "server.log").string();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        // The log is opened for appending, so the output of earlier runs survives a restart. If it
        // cannot be opened, errors go to the test's own stderr.
        int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        ::close(out[0]);
        // The pointers refer to the strings in args, which must outlive the execv call, and the
        // list has to end in a null pointer. If execv fails, the child leaves at once with 127 and
        // the parent reads an empty line.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The server prints one line once it listens; read up to it.
    std::string line;
    char ch;
    while (::read(out[0], &ch, 1) == 1 && ch != '\n') line.push_back(ch);
    ::close(out[0]);
    auto colon = line.rfind(':');
    if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        throw std::runtime_error("server did not start: " + line + "\n" + text);
    }
    port_ = static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
}

void TestServer::restart() {
    // Overwrites pid_, so call wait() after kill() first or the old process is never reaped. The
    // port is chosen anew and may differ, so read port() again.
    start();
}

void TestServer::kill(int signal) {
    // The guard matters: pid_ is -1 when no process runs, and ::kill with -1 signals every process
    // the user may signal.
    if (pid_ > 0) ::kill(pid_, signal);
}

int TestServer::wait() {
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
    // Makes a further wait() or kill() do nothing. The value returned is the raw waitpid status,
    // to be read with macros such as WIFEXITED, and 0 when there was no process.
    pid_ = -1;
    return status;
}

HttpReply TestServer::request(const std::string& method, const std::string& target,
                              const std::optional<nlohmann::json>& body, const std::string& token,
                              const std::map<std::string, std::string>& headers) const {
    auto all = headers;
    // A token given here replaces any Authorization entry in the caller's headers.
    if (!token.empty()) all["Authorization"] = "Bearer " + token;
    if (body) all["Content-Type"] = "application/json";
    return request_raw(method, target, body ? body->dump() : std::string{}, all);
}

namespace {

HttpReply exchange(unsigned short port, const std::string& method, const std::string& target,
                   const std::string& body, const std::map<std::string, std::string>& headers) {
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    bhttp::request<bhttp::string_body> req{bhttp::string_to_verb(method), target, 11};
    req.set(bhttp::field::host, "127.0.0.1");
    for (const auto& [k, v] : headers) req.set(k, v);
    // An empty POST or PUT still goes through prepare_payload(), which gives it Content-Length: 0.
    if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
        req.body() = body;
        req.prepare_payload();
    }
    // A server may answer (413) before the whole body is sent: the answer is read all the same.
    beast::error_code write_error;
    bhttp::write(stream, req, write_error);
    beast::flat_buffer buffer;
    bhttp::response_parser<bhttp::string_body> parser;
    // Raises the limit to 67108864 bytes, above Beast's default, so that large listings can be
    // read.
    parser.body_limit(64 * 1024 * 1024);
    beast::error_code ec;
    bhttp::read(stream, buffer, parser, ec);
    if (ec) throw std::runtime_error("reading the answer failed: " + ec.message());
    auto res = parser.release();
    HttpReply reply;
    reply.status = res.result_int();
    reply.raw = res.body();
    // With exceptions off, text that is not JSON yields a discarded value, which the next line
    // turns into null; raw keeps the text.
    reply.body = nlohmann::json::parse(reply.raw, nullptr, false);
    if (reply.body.is_discarded()) reply.body = nullptr;
    for (const auto& field : res) {
        std::string name(field.name_string());
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        reply.headers[name] = std::string(field.value());
    }
    return reply;
}

}  // namespace

HttpReply TestServer::request_raw(const std::string& method, const std::string& target,
                                  const std::string& body,
                                  const std::map<std::string, std::string>& headers) const {
    return exchange(port_, method, target, body, headers);
}

std::string TestServer::exchange_bytes(const std::string& bytes) const {
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    asio::write(stream, asio::buffer(bytes));
    std::string received;
    char chunk[4096];
    beast::error_code ec;
    for (;;) {
        std::size_t n = stream.socket().read_some(asio::buffer(chunk), ec);
        // Appends before looking at the error, so bytes delivered with the final read are kept.
        // The loop ends only on an error or end of stream, so the bytes sent must lead the server
        // to close the connection.
        received.append(chunk, n);
        if (ec) break;
    }
    return received;
}

HttpReply fetch_url(const std::string& url) {
    const std::string scheme = "http://127.0.0.1:";
    if (!url.starts_with(scheme)) throw std::runtime_error("not a loopback address: " + url);
    auto slash = url.find('/', scheme.size());
    // For a URL ending in "40123/a?b" the port is 40123 and the target "/a?b". Without a slash the
    // count runs past the end, substr() clips it, and the target becomes "/".
    auto port =
        static_cast<unsigned short>(std::stoi(url.substr(scheme.size(), slash - scheme.size())));
    return exchange(port, "GET", slash == std::string::npos ? "/" : url.substr(slash), "", {});
}

std::string unique_email(const std::string& tag) {
    return tag + random_suffix() + "@Example.com";
}

TestUser sign_up(const TestServer& server, const std::string& name) {
    TestUser u;
    u.email = unique_email("user");
    u.password = "segredo123";
    auto reg = server.request(
        "POST", "/user",
        nlohmann::json{{"name", name}, {"email", u.email}, {"password", u.password}});
    if (reg.status != 201) throw std::runtime_error("registration failed: " + reg.raw);
    auto login = server.request("POST", "/user/login",
                                nlohmann::json{{"email", u.email}, {"password", u.password}});
    if (login.status != 200) throw std::runtime_error("sign-in failed: " + login.raw);
    // The id and both tokens come from the sign-in reply; the registration reply is checked only
    // for its status.
    u.id = login.body["user"]["id"];
    u.token = login.body["access_token"];
    u.refresh_token = login.body["refresh_token"];
    return u;
}

}  // namespace velmirano::testing
