/*
 * Forks and executes a program with its output and error streams joined in one pipe, then follows
 * it until it is reaped. A reader thread drains the pipe, echoes it to the app's standard error
 * and keeps the newest non-empty line under mutex_. ended() and stop() reap the child, store
 * wait_status_ and join the reader, so last_line() is final once ended() has returned true.
 * wait_status_ has no lock, so calls that read or set it must not overlap on one object.
 */
#include "local_server/server_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstring>

namespace velmirano::local_server {
namespace {

std::string errno_text(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void exec_child(const char* program, char* const* argv, int output, int input,
                             pid_t parent) {
#ifdef __linux__
    // SIGTERM lets it finish the requests in flight, as on an ordinary stop.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    // The parent may have died before the line above took effect.
    if (getppid() != parent) _exit(127);
    // Copies made by dup2 do not inherit close-on-exec, so these three stay open in the new
    // program. Both output streams share the pipe, which keeps their lines in the order written.
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    // Nothing of the app's (display connection, sockets, files) is the server's to hold.
#ifdef __linux__
    close_range(3, ~0U, 0);
#else
    for (int fd = 3, end = static_cast<int>(sysconf(_SC_OPEN_MAX)); fd < end; ++fd) close(fd);
#endif
    // A blocked signal stays blocked across exec; with SIGTERM blocked, stop() could end the
    // server only by killing it.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Ignored signals survive exec as well, so an app that ignores SIGPIPE would pass that on.
    signal(SIGPIPE, SIG_DFL);
    execv(program, argv);
    // execv returns only on failure. The message travels through the pipe and becomes last_line().
    const char message[] = "velmirano-server could not be run\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    // _exit skips the exit handlers and unflushed stdio buffers that the child copied from the
    // app.
    _exit(127);
}

}  // namespace

// Success means only that the fork worked. A program that cannot be executed shows up later,
// through ended(), as "status 127".
Expected<std::unique_ptr<ServerProcess>> ServerProcess::start(
    const std::filesystem::path& program, const std::vector<std::string>& args) {
    // The argument array is built before the fork because allocating is not allowed in the child.
    // `strings` must not change after the pointers are taken, since they point into its elements.
    std::vector<std::string> strings{program.string()};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    // Close-on-exec keeps these descriptors out of other programs the app runs; a stray copy of
    // the pipe's write end would hold back the end of file that read_output waits for.
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0) return fail(errno_text("/dev/null"));
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        ::close(input);
        return fail(errno_text("pipe"));
    }
    // Taken before the fork, so that the child can tell whether it has already been handed to
    // another parent.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) exec_child(argv[0], argv.data(), pipe_fds[1], input, parent);
    // The closes below may overwrite errno. The app's own write end must be closed here, or the
    // reader would never see end of file and joining it would hang.
    const int saved = errno;
    ::close(input);
    ::close(pipe_fds[1]);
    if (pid < 0) {
        ::close(pipe_fds[0]);
        errno = saved;
        return fail(errno_text("fork"));
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<ServerProcess>(new ServerProcess(pid, pipe_fds[0]));
}

ServerProcess::ServerProcess(pid_t pid, int output) : pid_(pid) {
    // The thread takes over `output` and closes it when done. It starts in the constructor's body,
    // after the mutex and strings it uses have been built.
    reader_ = std::thread([this, output] { read_output(output); });
}

ServerProcess::~ServerProcess() {
    // Also joins the reader, as destroying a joinable std::thread terminates the app. This can
    // block for the default grace of 10 seconds.
    stop();
}

// Splits the stream into lines whatever the chunk sizes: after "ab\ncd", last_line_ is "ab" and
// partial_ holds "cd" until its newline or the end of the output.
void ServerProcess::read_output(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Whoever runs the app from a terminal sees the server's log as before.
        (void)!::write(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
        // Locked only after the blocking read and write, so last_line() never waits for input or
        // output.
        std::lock_guard lock(mutex_);
        partial_.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
            std::string line = partial_.substr(0, end);
            partial_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) last_line_ = std::move(line);
        }
        // Past 65536 bytes without a newline the text is dropped, which bounds the memory used.
        if (partial_.size() > 64 * 1024) partial_.clear();  // a "line" that never ends
    }
    ::close(fd);
    std::lock_guard lock(mutex_);
    if (!partial_.empty()) last_line_ = std::move(partial_);
}

bool ServerProcess::ended() {
    // A child can be reaped only once, so the stored status answers later calls.
    if (wait_status_) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    wait_status_ = status;
    // The output ends with the program (it starts nothing that outlives it).
    if (reader_.joinable()) reader_.join();
    return true;
}

std::string ServerProcess::exit_description() const {
    if (!wait_status_) return "running";
    if (WIFEXITED(*wait_status_)) return "status " + std::to_string(WEXITSTATUS(*wait_status_));
    if (WIFSIGNALED(*wait_status_)) return "signal " + std::to_string(WTERMSIG(*wait_status_));
    return "ended";
}

std::string ServerProcess::last_line() const {
    std::lock_guard lock(mutex_);
    return last_line_;
}

void ServerProcess::stop(std::chrono::milliseconds grace) {
    // Returning here also avoids signalling a pid that was already reaped and may belong to
    // another process.
    if (ended()) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!ended()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            // SIGKILL cannot be caught, so this wait may block; it is repeated only when a signal
            // interrupts it.
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            wait_status_ = status;
            if (reader_.joinable()) reader_.join();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace velmirano::local_server
