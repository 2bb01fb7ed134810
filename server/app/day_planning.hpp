#pragma once
// The day planner as a use-case: it reads the user's tasks, day window, blocked routines and
// slots, places the tasks and writes their new slots.

#include <string>
#include <vector>

#include "app/result.hpp"
#include "domain/schedules.hpp"
#include "domain/tasks.hpp"
#include "planner/day_plan.hpp"
#include "planner/zone.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

enum class PlanError {
    task_not_found,  // a listed task is not the user's
    does_not_fit,    // a task fits no day of the planner's horizon
};

struct PlanFailure {
    PlanError error;
    std::string task_title;  // the task that does not fit
};

using Placed = Result<std::vector<domain::Schedule>, PlanFailure>;

struct PlanInput {
    std::vector<std::string> task_ids;  // placed in this order
    Instant from;                       // the caller keeps it at or after `now`
    bool cancel_overdue = false;
    const date::time_zone* zone = nullptr;
    /// Time taken outside the planner's own records (the linked Google calendars).
    std::vector<planner::Interval> also_busy;
};

/// Places the user's listed tasks (completed ones skipped) into the first free slots from
/// `input.from`, read in `input.zone`, and answers the new slots. A task's current slot is
/// replaced: cancelled when it is over and `cancel_overdue`, removed otherwise. On a failure the
/// caller rolls the transaction back: slots may already be written.
Placed plan_tasks(storage::Session& s, const std::string& user_id, const PlanInput& input,
                  Instant now);

/// Puts the task at `at` for its planned length, replacing its current slot; answers the slot.
domain::Schedule place_at(storage::Session& s, const domain::Task& task, Instant at, Instant now);

/// `plan_tasks` in a write transaction of its own: every task is placed, or none.
Placed plan_day(storage::Database& db, const std::string& user_id, const PlanInput& input,
                Instant now);

}  // namespace velmirano::app
