// The app's own server, with the real velmirano-server program of this build.
#include "local_server/local_server.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "core/test_http_server.hpp"
#include "core/test_support.hpp"
#include "local_server/health_check.hpp"

namespace velmirano::local_server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using velmirano::testing::TempDir;
using velmirano::testing::TestHttpServer;
using velmirano::testing::write_text;

// The build passes this path in as a macro, so the tests run the server built along with them.
const fs::path kServer = VELMIRANO_TEST_SERVER_PROGRAM;

// A loopback port nobody listens on right now.
unsigned short free_port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address leaves sin_port at 0, which makes the kernel pick an unused port;
    // getsockname then reads that choice back into the same struct.
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    // sin_port is in network byte order and has to be converted before it can go into a URL as
    // text.
    return ntohs(address.sin_port);
}

std::string url_of(unsigned short port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

// Stands in for the server: the shebang line and the execute permission let execv run the file
// directly, so the output and exit status of `body` become those of the started program.
fs::path script(const TempDir& dir, const std::string& name, const std::string& body) {
    const fs::path file = dir.path() / name;
    write_text(file, "#!/bin/sh\n" + body + "\n");
    fs::permissions(file, fs::perms::owner_all);
    return file;
}

// The started server keeps its data where the user's data lives; here, a folder of the test's.
class LocalServer : public ::testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string, because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
        setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
    }
    // The environment belongs to the whole test process, so the old state must come back exactly:
    // a variable that was unset is removed again, not left as an empty string.
    void TearDown() override {
        if (saved_)
            setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    // gtest builds a new fixture for each test, so no test sees another's database or scripts.
    TempDir data_;
    TempDir programs_;
    std::optional<std::string> saved_;
};

// The first candidate does not exist, so this also shows that the search goes on to the next one.
TEST_F(LocalServer, StartsTheServerWhenNobodyAnswersAndStopsIt) {
    const auto url = url_of(free_port());
    auto outcome =
        ensure_server({.api_base_url = url,
                       .program_candidates = {programs_.path() / "velmirano-server", kServer}});
    // The streamed detail is evaluated only when the assertion fails, which is exactly when
    // `failure` holds a value to dereference.
    ASSERT_FALSE(outcome.failure) << outcome.failure->detail;
    ASSERT_TRUE(outcome.owned);
    EXPECT_EQ(check_health(url, 2s), Health::ours);
    EXPECT_TRUE(fs::exists(data_.path() / "velmirano-server" / "velmirano.db"))
        << "the server's default data folder";

    outcome.owned->stop();
    // Status 0 shows that the server ended by itself after SIGTERM; one killed after the grace
    // period would read "signal 9".
    EXPECT_EQ(outcome.owned->exit_description(), "status 0");
    // stop() has waited for the process to end, so the port must be silent at once, without
    // polling.
    EXPECT_EQ(check_health(url, 2s), Health::nothing);
}

TEST_F(LocalServer, UsesAServerThatAlreadyAnswers) {
    // This canned reply is enough to be taken for a velmirano-server. A real program is offered as
    // a candidate too, so an empty `owned` means none was started although one could have been.
    TestHttpServer running({"200 OK", R"({"status":"ok"})"});
    auto outcome =
        ensure_server({.api_base_url = running.base_url(), .program_candidates = {kServer}});
    EXPECT_FALSE(outcome.failure);
    EXPECT_FALSE(outcome.owned);
}

// Neither a failure nor an owned process is the result for a remote backend: there is nothing for
// this app to start, and that is not an error.
TEST_F(LocalServer, LeavesABackendOnAnotherMachineAlone) {
    auto outcome = ensure_server(
        {.api_base_url = "https://api.velmirano.example", .program_candidates = {kServer}});
    EXPECT_FALSE(outcome.failure);
    EXPECT_FALSE(outcome.owned);
}

TEST_F(LocalServer, ReportsAPortTakenByAnotherProgram) {
    TestHttpServer other({"200 OK", "<html>outro programa</html>"});
    const auto port = static_cast<unsigned short>(std::stoi(other.base_url().substr(17)));
    auto outcome =
        ensure_server({.api_base_url = other.base_url(), .program_candidates = {kServer}});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->problem, Problem::port_taken);
    EXPECT_EQ(outcome.failure->port, port);
    EXPECT_FALSE(outcome.owned);
}

// With no candidate present, the failure names the first one, the place beside the app, and not
// the last one tried.
TEST_F(LocalServer, ReportsAMissingProgramWhereItWasExpected) {
    const fs::path beside = programs_.path() / "velmirano-server";
    auto outcome = ensure_server({.api_base_url = url_of(free_port()),
                                  .program_candidates = {beside, programs_.path() / "other"}});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->problem, Problem::program_missing);
    EXPECT_EQ(outcome.failure->detail, beside.string());
}

TEST_F(LocalServer, ReportsAServerThatEndsAtStartWithItsLastLine) {
    // The line goes to standard error, which shares one pipe with standard output, so it can come
    // back as the failure's detail.
    const auto failing = script(programs_, "velmirano-server",
                                "echo 'velmirano-server: database disk image is malformed' >&2; "
                                "exit 1");
    auto outcome =
        ensure_server({.api_base_url = url_of(free_port()), .program_candidates = {failing}});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->problem, Problem::exited_at_start);
    EXPECT_EQ(outcome.failure->detail, "velmirano-server: database disk image is malformed");
}

TEST_F(LocalServer, PassesTheBackendAddressToTheServer) {
    const auto port = free_port();
    const fs::path seen = programs_.path() / "args";
    // Writes its arguments to a file and exits at once, so the call need not wait out the
    // 30-second default limit. The failure this causes is expected, and the result is dropped.
    const auto recorder =
        script(programs_, "velmirano-server", "echo \"$@\" > '" + seen.string() + "'; exit 1");
    (void)ensure_server({.api_base_url = url_of(port), .program_candidates = {recorder}});
    // echo joins the arguments with single spaces and adds the newline, so this checks their order
    // as well as their values.
    EXPECT_EQ(velmirano::testing::read_text(seen),
              "--host 127.0.0.1 --port " + std::to_string(port) + "\n");
}

TEST_F(LocalServer, StopsAServerThatNeverAnswers) {
    const fs::path pid_file = programs_.path() / "pid";
    // exec replaces the shell with sleep under the same pid, so the number written by $$ is that
    // of the process the app started and has to stop.
    const auto silent = script(programs_, "velmirano-server",
                               "echo $$ > '" + pid_file.string() + "'; exec sleep 600");
    // The short limit replaces the default of 30 seconds; the script never opens a port, so the
    // start can only run out of time.
    auto outcome = ensure_server({.api_base_url = url_of(free_port()),
                                  .program_candidates = {silent},
                                  .start_limit = 300ms});
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->problem, Problem::no_answer);
    EXPECT_FALSE(outcome.owned);
    const auto pid = velmirano::testing::read_text(pid_file);
    ASSERT_TRUE(pid);
    // Signal 0 delivers nothing and only tests whether the pid exists. A zombie still counts as
    // existing, so an error here means that the process was also waited for.
    EXPECT_NE(kill(std::stoi(*pid), 0), 0) << "the silent server was stopped and reaped";
}

}  // namespace
}  // namespace velmirano::local_server
