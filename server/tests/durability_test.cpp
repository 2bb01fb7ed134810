// A write that was answered 2xx survives the server being killed; SIGTERM ends the server cleanly.
#include <signal.h>
#include <sys/wait.h>

#include <boost/asio.hpp>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "api_fixture.hpp"

namespace velmirano::testing {
namespace {

// Runs a real server process on the engine given by the test parameter, ends it with a signal and
// checks what is left. One test kills it in the middle of a stream of writes and compares the
// acknowledged ids with those listed after a restart. The other asks it to stop while a connection
// is open. An engine that is unavailable skips the test in SetUp, before any server is started.
class Durability : public ::testing::TestWithParam<EngineName> {
  protected:
    void SetUp() override {
        if (auto why = engine_unavailable(GetParam())) GTEST_SKIP() << *why;
    }
};

TEST_P(Durability, KeepsEveryAcknowledgedWriteAcrossAKill) {
    TestServer server(GetParam());
    auto user = sign_up(server);

    std::mutex m;
    std::condition_variable acknowledged;
    std::set<std::string> ids;
    // The loop has no end of its own: it runs until a request throws or is refused, which the kill
    // below brings about.
    std::thread writer([&] {
        for (int i = 0;; ++i) {
            try {
                auto r = server.request(
                    "POST", "/user/routines",
                    nlohmann::json{{"name", "Rotina " + std::to_string(i)}, {"kind", "blocked"}},
                    user.token);
                if (r.status != 201) return;
                std::lock_guard lock(m);
                // An id is recorded only after its 201 has arrived, so the set holds nothing the
                // server had not yet confirmed.
                ids.insert(r.body["id"].get<std::string>());
                acknowledged.notify_all();
            } catch (const std::exception&) {
                return;  // the server is gone
            }
        }
    });
    {
        std::unique_lock lock(m);
        acknowledged.wait(lock, [&] { return ids.size() >= 40; });
    }
    // SIGKILL cannot be caught, so the server gets no chance to flush anything on its way out. The
    // writer is still sending at this point.
    server.kill(SIGKILL);
    // Once the writer has been joined, ids no longer changes and can be read below without the
    // lock.
    writer.join();
    server.wait();

    server.restart();
    auto listed = server.request("GET", "/user/routines", std::nullopt, user.token);
    ASSERT_EQ(listed.status, 200u);
    std::set<std::string> stored;
    for (const auto& r : listed.body) stored.insert(r["id"].get<std::string>());
    // The check goes one way only. A routine may be stored although its reply was lost in the
    // kill, so extra stored ids are fine.
    for (const auto& id : ids) EXPECT_TRUE(stored.count(id)) << "lost acknowledged routine " << id;
    EXPECT_GE(ids.size(), 40u);
}

TEST_P(Durability, StopsOnSigtermWhileAClientKeepsAnIdleConnection) {
    TestServer server(GetParam());
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket idle(io);
    // This socket connects but never sends a byte, so a shutdown that waited for clients to finish
    // would hang in wait().
    idle.connect({boost::asio::ip::make_address("127.0.0.1"), server.port()});
    ASSERT_EQ(server.request("GET", "/health").status, 200u);
    server.kill(SIGTERM);
    int status = server.wait();
    // WIFEXITED is false when a signal ended the process, so this tells a handled SIGTERM from the
    // default action.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

VELMIRANO_ON_EVERY_ENGINE(Durability);

}  // namespace
}  // namespace velmirano::testing
