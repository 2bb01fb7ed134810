/*
 * One background thread shuts down the socket of a call still registered at its deadline. watch()
 * adds an entry that the thread and the returned Watch share, and the end of the Watch removes it.
 * One mutex guards the list and the fired flags.
 */
#include "storage/socket_watchdog.hpp"

#include <sys/socket.h>

#include <algorithm>

namespace velmirano::storage {

SocketWatchdog::SocketWatchdog() : thread_([this] { run(); }) {}

SocketWatchdog::~SocketWatchdog() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so run() cannot test the flag, miss the notification and then sleep
        // for good.
        stopping_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

bool SocketWatchdog::Watch::fired() const {
    std::lock_guard lock(dog_.mutex_);
    return entry_->fired;
}

SocketWatchdog::Watch SocketWatchdog::watch(int socket, Clock::time_point deadline) {
    auto entry = std::make_shared<Entry>(Entry{socket, deadline});
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    }
    // The new deadline may be earlier than the one the thread is sleeping towards.
    changed_.notify_one();
    return Watch(*this, std::move(entry));
}

// Under the lock, so the socket is never shut down after its call ended.
void SocketWatchdog::forget(const std::shared_ptr<Entry>& entry) {
    std::lock_guard lock(mutex_);
    std::erase(entries_, entry);
}

void SocketWatchdog::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        auto now = Clock::now();
        auto next = Clock::time_point::max();
        for (auto& e : entries_) {
            if (e->fired) continue;
            if (e->deadline <= now) {
                ::shutdown(e->socket, SHUT_RDWR);
                e->fired = true;
            } else {
                next = std::min(next, e->deadline);
            }
        }
        // Still max means that no deadline is pending, so only a notification can bring work.
        if (next == Clock::time_point::max())
            changed_.wait(lock);
        else
            changed_.wait_until(lock, next);
    }
}

}  // namespace velmirano::storage
