// The server against a PostgreSQL that freezes, drops its connections or is down at start. Each
// test runs its own throw-away cluster (scripts/pg-cluster), since freezing the shared one would
// stall every other test.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <pqxx/pqxx>
#include <set>
#include <thread>

#include "test_server.hpp"

namespace velmirano::testing {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Runs the cluster script; answers its output, or nothing when it failed.
std::optional<std::string> pg_cluster(const std::string& command, const fs::path& dir) {
    std::string line =
        std::string(VELMIRANO_PG_CLUSTER) + " " + command + " '" + dir.string() + "' 2>&1";
    FILE* out = ::popen(line.c_str(), "r");
    if (!out) return std::nullopt;
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    if (::pclose(out) != 0) return std::nullopt;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The postmaster and every process it started.
std::vector<pid_t> cluster_processes(const fs::path& dir) {
    std::ifstream pid_file(dir / "data" / "postmaster.pid");
    pid_t postmaster = 0;
    pid_file >> postmaster;
    std::vector<pid_t> pids{postmaster};
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        pid_t parent = 0;
        // The name is in parentheses and has no spaces for PostgreSQL's processes.
        if (stat >> pid >> name >> state >> parent && parent == postmaster)
            pids.push_back(std::stoi(pid));
    }
    return pids;
}

class PostgresFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velmirano-faults-" + unique_email("pg"));
        auto url = pg_cluster("start", dir_);
        if (!url) GTEST_SKIP() << "no PostgreSQL cluster of our own could start here";
        admin_url_ = *url;
        ::setenv("VELMIRANO_TEST_POSTGRES", admin_url_.c_str(), 1);
    }

    void TearDown() override {
        if (frozen_) signal_cluster(SIGCONT);
        server_.reset();
        pg_cluster("stop", dir_);
    }

    TestServer& start_server(std::vector<std::string> args = {}) {
        server_ = std::make_unique<TestServer>("postgres", std::move(args));
        return *server_;
    }

    void signal_cluster(int signal) {
        // The postmaster first, so that it starts no process that escapes the list.
        for (pid_t pid : cluster_processes(dir_)) ::kill(pid, signal);
        frozen_ = signal == SIGSTOP;
    }

    // Ends every connection of the server's database, and waits until they are all gone.
    void terminate_server_connections() {
        std::string name = server_->database_url().substr(server_->database_url().rfind('/') + 1);
        pqxx::connection admin(admin_url_);
        pqxx::nontransaction tx(admin);
        auto ended = tx.exec(
            "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
            "WHERE datname = " +
            tx.quote(name) + " AND pid <> pg_backend_pid()");
        ASSERT_GT(ended[0][0].as<int>(), 0) << "the server held no connection to end";
        for (;;) {
            auto left =
                tx.exec("SELECT count(*) FROM pg_stat_activity WHERE datname = " + tx.quote(name));
            if (left[0][0].as<int>() == 0) break;
        }
    }

    std::vector<std::string> titles(const TestUser& user) {
        auto listed = server_->request("GET", "/tasks", std::nullopt, user.token);
        EXPECT_EQ(listed.status, 200u) << listed.raw;
        std::vector<std::string> out;
        for (const auto& t : listed.body) out.push_back(t["title"]);
        return out;
    }

    fs::path dir_;
    std::string admin_url_;
    bool frozen_ = false;
    std::unique_ptr<TestServer> server_;
};

json two_tasks(const std::string& tag) {
    return {{"tasks", json::array({{{"title", tag + " a"}, {"group", "Casa"}},
                                   {{"title", tag + " b"}, {"group", "Casa"}}})}};
}

TEST_F(PostgresFaults, AFrozenDatabaseGets503WhileHealthAndTheRestKeepAnswering) {
    auto& server = start_server({"--database-timeout", "4000"});
    auto user = sign_up(server);
    ASSERT_EQ(server.request("POST", "/tasks", two_tasks("antes"), user.token).status, 201u);

    signal_cluster(SIGSTOP);
    // More database requests than the server has database threads (--threads 4), reads and
    // writes, all held by the frozen database.
    std::atomic<int> answered{0};
    std::vector<std::future<HttpReply>> pending;
    for (int i = 0; i < 8; ++i)
        pending.push_back(std::async(std::launch::async, [&, i] {
            auto r = i % 2
                         ? server.request("GET", "/tasks", std::nullopt, user.token)
                         : server.request("POST", "/tasks",
                                          two_tasks("congelado " + std::to_string(i)), user.token);
            ++answered;
            return r;
        }));
    // Meanwhile the answers that need no database keep coming.
    auto health = server.request("GET", "/health");
    EXPECT_EQ(health.status, 200u);
    EXPECT_EQ(server.request("GET", "/nao-existe").status, 404u);
    EXPECT_EQ(server.request("OPTIONS", "/tasks").status, 204u);
    EXPECT_EQ(answered.load(), 0) << "health waited for the database";

    // Every database request is answered while the database is still frozen.
    for (int i = 0; i < 8; ++i) {
        auto r = pending[i].get();
        EXPECT_EQ(r.status, 503u) << r.raw;
        EXPECT_EQ(r.body["code"], "DATABASE_UNAVAILABLE");
        EXPECT_TRUE(r.body["message"].is_string());
        EXPECT_FALSE(r.headers["retry-after"].empty());
    }
    auto late = server.request("GET", "/tasks", std::nullopt, user.token);
    EXPECT_EQ(late.status, 503u) << "a request made during the freeze";

    signal_cluster(SIGCONT);
    ASSERT_EQ(server.request("POST", "/tasks", two_tasks("depois"), user.token).status, 201u);
    auto after = titles(user);
    std::multiset<std::string> seen(after.begin(), after.end());
    for (const auto* title : {"antes a", "antes b", "depois a", "depois b"})
        EXPECT_EQ(seen.count(title), 1u) << title;
    // A refused batch is all there or not at all: never half of it.
    for (int i = 0; i < 8; i += 2) {
        std::string tag = "congelado " + std::to_string(i);
        EXPECT_EQ(seen.count(tag + " a"), seen.count(tag + " b")) << tag;
    }
    EXPECT_EQ(server.request("GET", "/health").status, 200u);
}

TEST_F(PostgresFaults, EndedConnectionsAreReplacedWithoutAFailedRequest) {
    auto& server = start_server();
    auto user = sign_up(server);
    // Fill the pool: several requests at once each hold a connection.
    std::vector<std::future<unsigned>> warm;
    for (int i = 0; i < 8; ++i)
        warm.push_back(std::async(std::launch::async, [&] {
            return server.request("GET", "/tasks", std::nullopt, user.token).status;
        }));
    for (auto& w : warm) ASSERT_EQ(w.get(), 200u);

    terminate_server_connections();
    std::vector<std::string> acknowledged;
    std::map<unsigned, int> statuses;
    for (int i = 0; i < 100; ++i) {
        if (i % 4 == 0) {
            std::string tag = "depois " + std::to_string(i);
            auto r = server.request("POST", "/tasks", two_tasks(tag), user.token);
            ++statuses[r.status];
            if (r.status == 201) acknowledged.push_back(tag);
        } else {
            ++statuses[server
                           .request("GET", i % 2 ? "/tasks" : "/categories", std::nullopt,
                                    user.token)
                           .status];
        }
        if (i == 50) terminate_server_connections();
    }
    EXPECT_EQ((statuses), (std::map<unsigned, int>{{200, 75}, {201, 25}}));
    auto after = titles(user);
    std::multiset<std::string> seen(after.begin(), after.end());
    for (const auto& tag : acknowledged) EXPECT_EQ(seen.count(tag + " a"), 1u) << tag;
}

TEST_F(PostgresFaults, AServerStartedBeforeItsDatabaseWaitsForIt) {
    auto& server = start_server();
    auto user = sign_up(server);
    ASSERT_EQ(server.request("POST", "/tasks", two_tasks("antes"), user.token).status, 201u);
    server.kill(SIGTERM);
    server.wait();
    ASSERT_TRUE(pg_cluster("halt", dir_));

    auto started = std::async(std::launch::async, [&] { server.restart(); });
    // Its first attempt is refused and logged; then the database comes up.
    const auto log = server.dir() / "server.log";
    for (;;) {
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text.find("Database not reachable (attempt 1)") != std::string::npos) break;
        std::this_thread::yield();
    }
    ASSERT_TRUE(pg_cluster("resume", dir_));
    started.get();

    auto login = server.request("POST", "/user/login",
                                json{{"email", user.email}, {"password", user.password}});
    ASSERT_EQ(login.status, 200u) << login.raw;
    user.token = login.body["access_token"];
    auto after = titles(user);
    EXPECT_EQ(after, (std::vector<std::string>{"antes a", "antes b"}));
}

}  // namespace
}  // namespace velmirano::testing
