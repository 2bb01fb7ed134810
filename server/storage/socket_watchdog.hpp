#pragma once
// Ends database calls that outlive their deadline. A frozen server never answers and the kernel
// keeps acknowledging its packets, so no socket timeout fires; shutting the connection's socket
// down from another thread wakes the caller blocked on it at once, with a broken connection.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "storage/deadline.hpp"

namespace velmirano::storage {

class SocketWatchdog {
    struct Entry {
        int socket;
        Clock::time_point deadline;
        bool fired = false;
    };

  public:
    SocketWatchdog();
    ~SocketWatchdog();
    SocketWatchdog(const SocketWatchdog&) = delete;
    SocketWatchdog& operator=(const SocketWatchdog&) = delete;

    /// One call's watch: the socket is shut down if the watch still lives at the deadline. End
    /// it before the socket is closed or reused.
    class Watch {
      public:
        Watch(SocketWatchdog& dog, std::shared_ptr<Entry> entry)
            : dog_(dog), entry_(std::move(entry)) {}
        ~Watch() { dog_.forget(entry_); }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        /// The deadline passed and the socket was shut down.
        bool fired() const;

      private:
        SocketWatchdog& dog_;
        std::shared_ptr<Entry> entry_;
    };

    Watch watch(int socket, Clock::time_point deadline);

  private:
    void forget(const std::shared_ptr<Entry>& entry);
    void run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Entry>> entries_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace velmirano::storage
