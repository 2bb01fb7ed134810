#pragma once
// The route tables of the planner's data (tasks, categories, schedules, the day planner), and the
// day planner's steps for other routes that place tasks inside their own transaction.

#include <optional>
#include <string>
#include <vector>

#include "domain/schedules.hpp"
#include "domain/tasks.hpp"
#include "http/response.hpp"
#include "planner/day_plan.hpp"
#include "planner/zone.hpp"
#include "routes/api.hpp"
#include "util/clock.hpp"

namespace velmirano::routes {

void add_task_routes(http::Router& router, Api& api);
void add_category_routes(http::Router& router, Api& api);
void add_schedule_routes(http::Router& router, Api& api);
void add_planner_routes(http::Router& router, Api& api);

/// Places the user's tasks (completed ones skipped), in the order given, into the first free
/// slots from `from` (the caller keeps it at or after `now`), read in `zone`. A task's current
/// slot is replaced: cancelled when it is over and `cancel_overdue`, removed otherwise. The new
/// slots are appended to `made`. Refuses with 404 for a task that is not the user's and 422 for
/// one that fits no day; the caller then rolls back. `also_busy` is time taken outside the
/// planner's own records (the linked Google calendars).
std::optional<http::Response> plan_tasks(storage::Session& s, const std::string& user_id,
                                         const std::vector<std::string>& task_ids, Instant from,
                                         bool cancel_overdue, const date::time_zone* zone,
                                         Instant now, std::vector<domain::Schedule>& made,
                                         const std::vector<planner::Interval>& also_busy = {});

/// Puts the task at `at` for its planned length, replacing its current slot; appends the slot to
/// `made`.
std::optional<http::Response> place_at(storage::Session& s, const domain::Task& task, Instant at,
                                       Instant now, std::vector<domain::Schedule>& made);

}  // namespace velmirano::routes
