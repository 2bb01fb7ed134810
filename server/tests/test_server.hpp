#pragma once
// Runs the real velmirano-server binary on a free loopback port with a fresh database, and talks
// to it over real HTTP. Used by the API, fault and load tests.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace velmirano::testing {

/// "sqlite" or "postgres". PostgreSQL tests need VELMIRANO_TEST_POSTGRES (make test sets it).
using EngineName = std::string;
std::vector<EngineName> engines();
/// Why the engine cannot be used here, if it cannot.
std::optional<std::string> engine_unavailable(const EngineName& engine);

/// A database that lives as long as this object: a SQLite file or a new PostgreSQL database.
class TestDatabase {
  public:
    TestDatabase(const EngineName& engine, const std::filesystem::path& dir);
    ~TestDatabase();
    const std::string& url() const { return url_; }

  private:
    std::string url_;
    std::string admin_url_;
    std::string pg_name_;
};

struct HttpReply {
    unsigned status = 0;
    nlohmann::json body;  // null when empty or not JSON
    std::string raw;
    std::map<std::string, std::string> headers;  // lower-case names
};

class TestServer {
  public:
    /// Starts the server; extra arguments are appended to the command line.
    explicit TestServer(const EngineName& engine, std::vector<std::string> extra_args = {});
    /// A second server on the database and signing secret of `first` (several servers behind
    /// one address); it must not outlive `first`.
    TestServer(const TestServer& first, std::vector<std::string> extra_args);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    unsigned short port() const { return port_; }
    const std::filesystem::path& dir() const { return dir_; }
    const std::string& jwt_secret() const { return secret_; }
    const std::string& database_url() const { return database_url_; }

    /// Starts the server again on the same database and secret (after kill()).
    void restart();
    void kill(int signal);
    /// Waits for the process to end; answers its exit status.
    int wait();

    HttpReply request(const std::string& method, const std::string& target,
                      const std::optional<nlohmann::json>& body = std::nullopt,
                      const std::string& token = {},
                      const std::map<std::string, std::string>& headers = {}) const;
    /// Sends a body as given, byte for byte (malformed JSON, oversized bodies).
    HttpReply request_raw(const std::string& method, const std::string& target,
                          const std::string& body,
                          const std::map<std::string, std::string>& headers = {}) const;
    /// Writes the bytes on a new connection and answers everything the server sends back until
    /// it closes the connection (malformed requests, pipelining).
    std::string exchange_bytes(const std::string& bytes) const;

  private:
    void start();

    std::filesystem::path dir_;
    std::unique_ptr<TestDatabase> db_;  // none when the database is another server's
    std::string database_url_;
    std::vector<std::string> extra_args_;
    std::string secret_;
    pid_t pid_ = -1;
    unsigned short port_ = 0;
};

/// GET of an absolute http://127.0.0.1:PORT/… address, as a browser would (redirects not followed).
HttpReply fetch_url(const std::string& url);

/// A registered and signed-in user of a test server.
struct TestUser {
    std::string id;
    std::string email;
    std::string password;
    std::string token;
    std::string refresh_token;
};

/// An address no other test uses, with capitals kept ("Tag123@Example.com").
std::string unique_email(const std::string& tag);

/// Registers a new user with a unique address and signs in.
TestUser sign_up(const TestServer& server, const std::string& name = "Teste");

}  // namespace velmirano::testing
