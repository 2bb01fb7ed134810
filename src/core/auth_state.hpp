#pragma once
// The in-memory credentials of the whole process, behind one lock.

#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <type_traits>

#include "core/auth_data.hpp"
#include "core/expected.hpp"

namespace velmirano {

inline constexpr const char* kLockBroken = "Failed to lock auth state";

/// An operation that throws while holding the lock breaks it: the credentials may be half
/// changed, so every later `with` refuses with "Failed to lock auth state".
class AuthState {
  public:
    struct Slot {
        std::optional<AuthData> data;
        /// Counts the changes of `data`, so that file writes made after the lock is released
        /// can be put back in the order of the changes.
        std::uint64_t version = 0;
    };

    /// Runs `f(Slot&)` under the lock and returns its result. Keep `f` to copies and
    /// replacements: never file or network work.
    template <class F>
    auto with(F&& f) -> Expected<std::invoke_result_t<F, Slot&>> {
        using R = std::invoke_result_t<F, Slot&>;
        std::lock_guard lock(mutex_);
        if (broken_) return fail(kLockBroken);
        try {
            if constexpr (std::is_void_v<R>) {
                f(slot_);
                return {};
            } else {
                return f(slot_);
            }
        } catch (...) {
            broken_ = true;
            throw;
        }
    }

    bool broken() const {
        std::lock_guard lock(mutex_);
        return broken_;
    }

  private:
    mutable std::mutex mutex_;
    Slot slot_;
    bool broken_ = false;
};

}  // namespace velmirano
