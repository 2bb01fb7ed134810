#pragma once
// Where the planner may put things: each day's window, less the blocked routines and the busy
// intervals, as a sorted list of disjoint gaps.

#include <vector>

#include "planner/day_plan.hpp"

namespace velmirano::planner {

/// The instant of a local wall-clock time. A time skipped by a daylight-saving jump is read as the
/// jump itself; a time that happens twice, as its first occurrence.
Instant local_instant(const date::time_zone* zone, date::local_days day, minutes time_of_day);

/// The windows of the horizon, in time order, clipped to start no earlier than `from`. The window
/// of the day before is included when it crosses midnight into the day of `from`.
std::vector<Interval> day_windows(const DayPlanRequest& request);

/// Every occurrence of the blocked spans that can touch the horizon, in no particular order.
std::vector<Interval> blocked_intervals(const DayPlanRequest& request);

/// The first instant at or after `t` that a local clock shows on a quarter hour.
Instant next_grid_point(Instant t, const date::time_zone* zone);

/// The free gaps: inside a window, outside blocked and busy time. Sorted, disjoint; a gap never
/// spans two windows, so a slot never does.
std::vector<Interval> free_gaps(const DayPlanRequest& request);

}  // namespace velmirano::planner
