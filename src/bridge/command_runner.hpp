#pragma once
// The worker threads that native commands run on, so the main loop never waits for a command
// (file access, a token refresh over the network, a window question).

#include <atomic>
#include <boost/asio/thread_pool.hpp>
#include <cstddef>
#include <functional>
#include <mutex>

namespace velmirano::bridge {

class CommandRunner {
  public:
    /// `on_finished` runs on the worker after each task; the host uses it to wake the main loop
    /// while it waits for the last tasks at exit.
    explicit CommandRunner(std::size_t threads, std::function<void()> on_finished = {});
    ~CommandRunner();
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    /// Queues `task`; false once the runner is closing.
    bool submit(std::function<void()> task);

    /// Refuses new tasks; queued and running ones still finish.
    void close();
    /// Tasks queued or running.
    std::size_t in_flight() const { return in_flight_.load(); }

  private:
    boost::asio::thread_pool pool_;
    std::function<void()> on_finished_;
    std::mutex mutex_;
    bool closed_ = false;
    std::atomic<std::size_t> in_flight_{0};
};

}  // namespace velmirano::bridge
