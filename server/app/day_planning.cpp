/*
 * Places tasks in free time on a user's calendar. plan_tasks collects the tasks, day window,
 * blocked spans and busy slots into one request, lets the planner choose, and only then replaces
 * old slots with new ones, so a refusal returns before any write. Tasks, durations and planned
 * slots share one index throughout. place_at is the direct way, for a time already decided.
 */
#include "app/day_planning.hpp"

#include <set>

#include "app/user_write.hpp"
#include "domain/routines.hpp"
#include "domain/users.hpp"
#include "planner/day_planner.hpp"
#include "util/ids.hpp"

namespace velmirano::app {
namespace {

/// "HH:MM" as minutes after midnight, or the fallback when missing or malformed.
planner::minutes time_of_day(const std::optional<std::string>& text, planner::minutes fallback) {
    if (!text || !is_time_of_day(*text)) return fallback;
    return planner::minutes(std::stoi(text->substr(0, 2)) * 60 + std::stoi(text->substr(3, 2)));
}

// Each end falls back separately: a user who set only an end time keeps the default start.
planner::DailySpan day_window(const std::optional<domain::User>& user) {
    if (!user) return planner::kDefaultDayWindow;
    return {time_of_day(user->start_time, planner::kDefaultDayWindow.start),
            time_of_day(user->end_time, planner::kDefaultDayWindow.end)};
}

std::vector<planner::DailySpan> blocked_spans(const std::vector<domain::Routine>& routines) {
    std::vector<planner::DailySpan> out;
    for (const auto& r : routines) {
        if (r.kind != "blocked" || !r.start_time || !r.end_time || *r.start_time == *r.end_time)
            continue;
        out.push_back({time_of_day(r.start_time, {}), time_of_day(r.end_time, {})});
    }
    return out;
}

/// The task's planned length: its estimate, else what its kind usually takes.
planner::minutes duration_of(const domain::Task& t) {
    // The estimate is in minutes and wins over the type; without one, a "quick" task takes 5
    // minutes and any other 30.
    if (t.estimate) return planner::minutes(*t.estimate);
    return planner::minutes(t.type == "quick" ? 5 : 30);
}

domain::Schedule new_slot(const domain::Task& task, const planner::Interval& at,
                          const std::string& stamp) {
    domain::Schedule sc;
    sc.id = new_uuid();
    sc.user_id = task.user_id;
    sc.task_id = task.id;
    sc.category = task.category;
    if (task.category) sc.category_id = task.category->id;
    sc.start_date = format_instant(at.start);
    sc.end_date = format_instant(at.end);
    sc.created_at = sc.updated_at = stamp;
    return sc;
}

}  // namespace

Placed plan_tasks(storage::Session& s, const std::string& user_id, const PlanInput& input,
                  Instant now) {
    std::vector<domain::Task> tasks;
    for (const auto& id : input.task_ids) {
        auto task = domain::find_task(s, user_id, id);
        if (!task) return fail(PlanFailure{PlanError::task_not_found, {}});
        // Completed tasks are dropped without an error, so the result can hold fewer slots than
        // the ids given, or none. An unknown id, in contrast, refuses the whole plan.
        if (task->status != "Completed") tasks.push_back(std::move(*task));
    }
    std::vector<domain::Schedule> made;
    if (tasks.empty()) return made;

    planner::DayPlanRequest request;
    request.zone = input.zone;
    request.from = input.from;
    request.window = day_window(domain::find_user(s, user_id));
    request.blocked = blocked_spans(domain::list_routines(s, user_id));
    std::set<std::string> replanned;
    for (const auto& t : tasks) {
        replanned.insert(t.id);
        request.durations.push_back(duration_of(t));
    }
    // Slots of the tasks being planned again make way for their new ones.
    auto horizon_end = input.from + date::days(planner::kHorizonDays + 3);
    // The read goes three days past the planner's horizon of kHorizonDays.
    for (const auto& slot : domain::current_slots_between(s, user_id, format_instant(input.from),
                                                          format_instant(horizon_end))) {
        if (slot.task_id && replanned.contains(*slot.task_id)) continue;
        auto start = parse_instant(slot.start_date);
        auto end = parse_instant(slot.end_date);
        // A slot whose dates cannot be read cannot be placed on a day either.
        if (start && end) request.busy.push_back({*start, *end});
    }
    // These intervals come from the caller and count as busy in addition to the stored slots.
    request.busy.insert(request.busy.end(), input.also_busy.begin(), input.also_busy.end());

    // does_not_fit holds the position of a task in the request, which is also its position in
    // tasks, so the error can name it.
    auto plan = planner::plan_days(request);
    if (plan.does_not_fit)
        return fail(PlanFailure{PlanError::does_not_fit, tasks[*plan.does_not_fit].title});

    std::string stamp = format_instant(now);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const auto& task = tasks[i];
        if (const auto& old = task.schedule) {
            auto old_end = parse_instant(old->end_date);
            // A slot that has ended, or whose end cannot be read, counts as overdue. At 15:00 with
            // cancel_overdue set, one that ended at 14:00 is canceled and so kept on record, while
            // one ending at 16:00 is deleted. Without the option both are deleted.
            bool overdue = !old_end || *old_end <= now;
            if (overdue && input.cancel_overdue)
                domain::cancel_schedule(s, old->id, stamp);
            else
                domain::delete_schedule(s, user_id, old->id);
        }
        made.push_back(new_slot(task, plan.slots[i], stamp));
        domain::insert_schedule(s, made.back());
    }
    return made;
}

// Looks up the current slot in the store instead of using task.schedule, and removes it so the
// task does not end up with two. Nothing else is checked: a 30 minute task at 09:00 takes 09:00 to
// 09:30 whatever is there.
domain::Schedule place_at(storage::Session& s, const domain::Task& task, Instant at, Instant now) {
    if (auto old = domain::current_schedule_of(s, task.id))
        domain::delete_schedule(s, task.user_id, old->id);
    auto slot = new_slot(task, {at, at + duration_of(task)}, format_instant(now));
    domain::insert_schedule(s, slot);
    return slot;
}

Placed plan_day(storage::Database& db, const std::string& user_id, const PlanInput& input,
                Instant now) {
    // Removing old slots and inserting new ones share one write, so a failure halfway does not
    // leave tasks without their former slots.
    return write_for_user(db, user_id,
                          [&](storage::Session& s) { return plan_tasks(s, user_id, input, now); });
}

}  // namespace velmirano::app
