#pragma once
// The plain way to plan: try every quarter hour of every day's window in turn and test it against
// every busy interval. Quadratic and slow, and obviously right, so it is kept as the reference the
// fast planner is checked against (unit tests) and measured against (benchmark). Not used by the
// server.

#include <algorithm>

#include "planner/free_time.hpp"

namespace velmirano::planner {

inline DayPlan plan_days_by_slot_scan(const DayPlanRequest& request) {
    std::vector<Interval> taken = blocked_intervals(request);
    taken.insert(taken.end(), request.busy.begin(), request.busy.end());
    auto windows = day_windows(request);
    auto is_free = [&](const Interval& slot) {
        return std::none_of(taken.begin(), taken.end(), [&](const Interval& t) {
            return t.start < t.end && slot.start < t.end && t.start < slot.end;
        });
    };
    DayPlan plan;
    for (std::size_t i = 0; i < request.durations.size(); ++i) {
        std::optional<Interval> found;
        for (const auto& window : windows) {
            for (Instant s = next_grid_point(window.start, request.zone);
                 s + request.durations[i] <= window.end && !found;
                 s = next_grid_point(s + kSlotGrid, request.zone)) {
                Interval slot{s, s + request.durations[i]};
                if (is_free(slot)) found = slot;
            }
            if (found) break;
        }
        if (!found) {
            plan.does_not_fit = i;
            return plan;
        }
        plan.slots.push_back(*found);
        taken.push_back(*found);
    }
    return plan;
}

}  // namespace velmirano::planner
