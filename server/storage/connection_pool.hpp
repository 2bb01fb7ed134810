#pragma once
// A fixed set of connections handed out one at a time; callers wait when all are in use.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace velmirano::storage {

template <class Connection>
class ConnectionPool {
  public:
    void add(std::unique_ptr<Connection> c) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
        available_.notify_one();
    }

    /// A borrowed connection goes back to the pool when the lease ends.
    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c)
            : pool_(pool), c_(std::move(c)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            if (c_) pool_.add(std::move(c_));
        }
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }
        /// Drops a connection that can no longer be trusted instead of returning it.
        std::unique_ptr<Connection> release() { return std::move(c_); }

      private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> c_;
    };

    Lease acquire() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [&] { return !idle_.empty(); });
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }

  private:
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace velmirano::storage
