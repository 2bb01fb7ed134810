/*
 * Keeps one deadline per thread; each Deadline scope sets it and restores the previous one on
 * leaving, so scopes must end in reverse order.
 */
#include "storage/deadline.hpp"

namespace velmirano::storage {
namespace {

thread_local std::optional<Clock::time_point> current_deadline;

}  // namespace

Deadline::Deadline(Clock::time_point at) : previous_(current_deadline) {
    // An inner scope wins even when its deadline is later.
    current_deadline = at;
}

Deadline::~Deadline() {
    current_deadline = previous_;
}

Clock::time_point Deadline::for_call(Clock::duration budget) {
    return current_deadline ? *current_deadline : Clock::now() + budget;
}

}  // namespace velmirano::storage
