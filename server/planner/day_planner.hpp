#pragma once
// Places tasks on the calendar: each task, in the order given, goes into the earliest free slot
// on the quarter-hour grid at or after the starting moment, inside the day window and outside the
// blocked routines, the busy intervals and the slots placed before it. A task that does not fit a
// day moves on to the next; one that fits no day of the horizon stops the plan.
//
// Cost: O((tasks + busy intervals + days · routines) · log) — the free time is cut into gaps once,
// then each task finds its gap through a segment tree.

#include "planner/day_plan.hpp"

namespace velmirano::planner {

DayPlan plan_days(const DayPlanRequest& request);

}  // namespace velmirano::planner
