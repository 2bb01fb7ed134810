#pragma once
// A bounded set of connections handed out one at a time; callers wait when all are in use. The
// pool may start empty: a caller that finds no idle connection but room for one more gets an
// empty lease to fill, so connections are made when needed and a lost one is made again.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace velmirano::storage {

template <class Connection>
class ConnectionPool {
  public:
    /// `capacity` connections at most; 0 keeps only the ones given to `add`.
    explicit ConnectionPool(std::size_t capacity = 0) : capacity_(capacity) {}

    void add(std::unique_ptr<Connection> c) {
        std::lock_guard lock(mutex_);
        ++open_;
        idle_.push_back(std::move(c));
        available_.notify_one();
    }

    /// A borrowed connection, or room for a new one. The connection goes back to the pool when
    /// the lease ends; an empty lease gives its room back.
    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c)
            : pool_(&pool), c_(std::move(c)) {}
        Lease(Lease&& other) noexcept
            : pool_(std::exchange(other.pool_, nullptr)), c_(std::move(other.c_)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_) pool_->give_back(std::move(c_));
        }
        bool empty() const { return !c_; }
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }
        void fill(std::unique_ptr<Connection> c) { c_ = std::move(c); }
        /// Drops a connection that can no longer be trusted instead of returning it; its room
        /// is free for a new one.
        void discard() { c_.reset(); }

      private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> c_;
    };

    /// Waits as long as it takes.
    Lease acquire() { return *acquire_until(std::chrono::steady_clock::time_point::max()); }

    /// nullopt when neither a connection nor room for one came free by `deadline`.
    std::optional<Lease> acquire_until(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        auto ready = [&] { return !idle_.empty() || open_ < capacity_; };
        if (deadline == std::chrono::steady_clock::time_point::max())
            available_.wait(lock, ready);
        else if (!available_.wait_until(lock, deadline, ready))
            return std::nullopt;
        if (idle_.empty()) {
            ++open_;
            return Lease(*this, nullptr);
        }
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }

  private:
    void give_back(std::unique_ptr<Connection> c) {
        std::lock_guard lock(mutex_);
        if (c)
            idle_.push_back(std::move(c));
        else
            --open_;
        available_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t open_ = 0;  // idle, lent, or being made
    std::size_t capacity_;
};

}  // namespace velmirano::storage
