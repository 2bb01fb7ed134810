#pragma once
// How long a database call may take. A frozen database must not hold a request for ever: past
// its deadline a call fails with `Unavailable`, and the caller answers at once.

#include <chrono>
#include <optional>
#include <stdexcept>

namespace velmirano::storage {

using Clock = std::chrono::steady_clock;

/// The database did not answer in time, or cannot be reached. Nothing the call did was
/// committed, except where a commit was already on its way when the connection was lost.
class Unavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// While it lives, the database calls this thread makes finish by `at` or fail with
/// `Unavailable`: a request's deadline counts from its arrival, time in a queue included.
class Deadline {
  public:
    explicit Deadline(Clock::time_point at);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    /// When a call starting now must end: the enclosing scope's deadline, or else `budget` from
    /// now.
    static Clock::time_point for_call(Clock::duration budget);

  private:
    std::optional<Clock::time_point> previous_;
};

}  // namespace velmirano::storage
