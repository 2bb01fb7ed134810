/*
 * Runs submitted tasks on a pool of worker threads, counting each from submission until it
 * returns.
 */
#include "bridge/command_runner.hpp"

#include <boost/asio/post.hpp>

namespace velmirano::bridge {

CommandRunner::CommandRunner(std::size_t threads, std::function<void()> on_finished)
    : pool_(threads), on_finished_(std::move(on_finished)) {}

CommandRunner::~CommandRunner() {
    close();
    pool_.join();
}

bool CommandRunner::submit(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    in_flight_.fetch_add(1);
    boost::asio::post(pool_, [this, task = std::move(task)] {
        task();
        // The count drops before the callback runs, so a host woken by it no longer counts this
        // task.
        in_flight_.fetch_sub(1);
        if (on_finished_) on_finished_();
    });
    return true;
}

void CommandRunner::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
}

}  // namespace velmirano::bridge
