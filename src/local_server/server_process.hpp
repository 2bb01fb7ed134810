#pragma once
// A server program this app started and owns: it ends when the app stops it, and also when the
// app dies without stopping it, so no orphan keeps the port.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/expected.hpp"

namespace velmirano::local_server {

class ServerProcess {
  public:
    /// Starts `program` with `args`. Its output goes to this process's standard error, and its
    /// last line is kept. Must be called from the thread that lives as long as the process (the
    /// main thread): the child is told to end when that thread ends.
    static Expected<std::unique_ptr<ServerProcess>> start(const std::filesystem::path& program,
                                                          const std::vector<std::string>& args);

    /// Stops the program if it still runs (see `stop`).
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    pid_t pid() const { return pid_; }

    /// Whether the program has ended (it is reaped then); never blocks.
    bool ended();

    /// How it ended ("status 1", "signal 9"), once `ended()`.
    std::string exit_description() const;

    /// The last non-empty line it wrote so far.
    std::string last_line() const;

    /// Asks the program to end (SIGTERM) and waits for it; one that is still there after
    /// `grace` is killed.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(10));

  private:
    ServerProcess(pid_t pid, int output);
    void read_output(int fd);

    pid_t pid_;
    std::optional<int> wait_status_;
    mutable std::mutex mutex_;
    std::string last_line_;
    std::string partial_;
    std::thread reader_;
};

}  // namespace velmirano::local_server
