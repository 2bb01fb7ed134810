/*
 * Runs small /bin/sh scripts as the server and checks what ServerProcess reports about their
 * output and their end. Scripts that have to be running first print "ready", and the tests wait
 * for that line before they send a signal, so a trap is already in place. The last test forks a
 * second process to play the app, because the app itself has to die there.
 */
#include "local_server/server_process.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace velmirano::local_server {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<ServerProcess> start_shell(const std::string& script) {
    auto started = ServerProcess::start("/bin/sh", {"-c", script});
    EXPECT_TRUE(started) << started.error();
    return std::move(started.value());
}

// Polls until `probe` holds; the waiting is what the test is about, not its length.
template <class Probe>
bool eventually(Probe probe) {
    // The limit matters only when a test fails; a passing one leaves within about 5 ms of the
    // probe holding.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!probe()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Whether `pid` is gone or only a zombie no one has reaped yet.
bool gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    // The kernel removes the /proc entry once a process is reaped, so a failed read means gone.
    if (!std::getline(stat, text)) return true;
    // The state letter follows the command name in parentheses: in "123 (sh) Z 1" the match is at
    // index 7 and the state at index 9.
    const auto state = text.find(") ");
    return state != std::string::npos && text[state + 2] == 'Z';
}

TEST(ServerProcess, KeepsTheLastLineOfAProgramThatEndsAtStart) {
    // The final bare echo writes an empty line, which must not replace the error message before
    // it.
    auto server = start_shell(
        "echo 'listening soon'; echo 'velmirano-server: bind: Address "
        "already in use' >&2; echo; exit 3");
    ASSERT_TRUE(eventually([&] { return server->ended(); }));
    EXPECT_EQ(server->last_line(), "velmirano-server: bind: Address already in use");
    EXPECT_EQ(server->exit_description(), "status 3");
}

TEST(ServerProcess, KeepsALastLineWithoutNewline) {
    // "no newline" is still in partial_ when the pipe closes and becomes the last line only then.
    auto server = start_shell("printf 'first\\nno newline'; exit 1");
    ASSERT_TRUE(eventually([&] { return server->ended(); }));
    EXPECT_EQ(server->last_line(), "no newline");
}

TEST(ServerProcess, SaysWhenTheProgramCannotBeRun) {
    auto started = ServerProcess::start("/nonexistent/velmirano-server", {});
    // The start succeeds because the fork did; the failed exec shows only in the child's status
    // and output.
    ASSERT_TRUE(started);
    ASSERT_TRUE(eventually([&] { return started.value()->ended(); }));
    EXPECT_EQ(started.value()->exit_description(), "status 127");
    EXPECT_EQ(started.value()->last_line(), "velmirano-server could not be run");
}

TEST(ServerProcess, StopsWithSigtermAndWaits) {
    // The shell runs a trap only after its current foreground command ends, so the loop sleeps in
    // short steps to react quickly to SIGTERM.
    auto server = start_shell(
        "trap 'echo stopping; exit 0' TERM; echo ready; "
        "while :; do sleep 0.05; done");
    ASSERT_TRUE(eventually([&] { return server->last_line() == "ready"; }));
    EXPECT_FALSE(server->ended());
    const pid_t pid = server->pid();
    server->stop();
    EXPECT_TRUE(server->ended());
    EXPECT_EQ(server->exit_description(), "status 0");
    EXPECT_EQ(server->last_line(), "stopping");
    EXPECT_TRUE(gone(pid));
}

TEST(ServerProcess, KillsAProgramThatIgnoresSigterm) {
    // An empty trap makes the shell ignore SIGTERM, so after the 100 ms grace only SIGKILL, signal
    // 9, can end it.
    auto server = start_shell("trap '' TERM; echo ready; while :; do sleep 0.05; done");
    ASSERT_TRUE(eventually([&] { return server->last_line() == "ready"; }));
    server->stop(100ms);
    EXPECT_EQ(server->exit_description(), "signal 9");
}

TEST(ServerProcess, IsStoppedWhenDestroyed) {
    // Kept outside the block, because the pid is checked after the destructor has run.
    pid_t pid = 0;
    {
        auto server = start_shell("echo ready; while :; do sleep 0.05; done");
        ASSERT_TRUE(eventually([&] { return server->last_line() == "ready"; }));
        pid = server->pid();
    }
    EXPECT_TRUE(gone(pid));
}

TEST(ServerProcess, EndsWhenTheAppDiesWithoutStoppingIt) {
    // The forked app shares no memory with the test, so it sends the server's pid back through
    // this pipe.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t app = fork();
    ASSERT_GE(app, 0);
    if (app == 0) {
        // The app: starts its server, says which it is, and is then killed outright.
        auto started =
            ServerProcess::start("/bin/sh", {"-c", "echo ready; while :; do sleep 0.05; done"});
        if (!started) _exit(1);
        while (started.value()->last_line() != "ready") std::this_thread::sleep_for(5ms);
        const pid_t server = started.value()->pid();
        (void)!write(report[1], &server, sizeof server);
        // Stays alive without ever leaving the test body, so no destructor can stop the server.
        for (;;) pause();
    }
    // With the test's own write end closed, the read below returns end of file if the app exits
    // early, and does not hang.
    close(report[1]);
    pid_t server = 0;
    ASSERT_EQ(read(report[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
    close(report[0]);
    EXPECT_FALSE(gone(server));

    // SIGKILL gives the app no chance to clean up, so the server can end only through the
    // parent-death signal set up in the child.
    kill(app, SIGKILL);
    waitpid(app, nullptr, 0);
    // The server is not the test's child and cannot be waited for here, which is why `gone`
    // accepts a zombie.
    EXPECT_TRUE(eventually([&] { return gone(server); }));
}

}  // namespace
}  // namespace velmirano::local_server
