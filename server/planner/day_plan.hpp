#pragma once
// The day planner's inputs and answer. The planner is a pure function of them: the clock and the
// zone come in as values, so every case can be written down as a table.

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "planner/zone.hpp"
#include "util/clock.hpp"

namespace velmirano::planner {

using std::chrono::minutes;

/// A stretch of local wall-clock time repeated every day, in minutes after midnight. An end at or
/// before the start crosses midnight (22:00–06:00 ends the next morning; 08:00–08:00 is a whole
/// day).
struct DailySpan {
    minutes start{};
    minutes end{};
    friend bool operator==(const DailySpan&, const DailySpan&) = default;
};

/// [start, end) in UTC.
struct Interval {
    Instant start;
    Instant end;
    friend bool operator==(const Interval&, const Interval&) = default;
};

inline constexpr DailySpan kDefaultDayWindow{minutes(8 * 60), minutes(22 * 60)};
inline constexpr minutes kSlotGrid{15};
inline constexpr int kHorizonDays = 30;

struct DayPlanRequest {
    std::vector<minutes> durations;  // one per task, in the order they are placed
    std::vector<Interval> busy;      // time already taken, in any order, overlaps allowed
    DailySpan window = kDefaultDayWindow;
    std::vector<DailySpan> blocked;  // daily routines nothing is placed in
    const date::time_zone* zone = nullptr;
    Instant from;                     // nothing starts before this
    int horizon_days = kHorizonDays;  // days searched, the day of `from` included
};

struct DayPlan {
    std::vector<Interval> slots;              // one per task placed, in request order
    std::optional<std::size_t> does_not_fit;  // the first task that fits no day of the horizon
};

}  // namespace velmirano::planner
