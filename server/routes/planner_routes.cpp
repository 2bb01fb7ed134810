// POST /schedules/agents/invoke: the day planner. Places the listed tasks on the calendar from the
// starting moment, inside the user's day window and outside the blocked routines and the user's
// other slots, in the caller's time zone.
#include "routes/planner_routes.hpp"

#include <set>

#include "domain/routines.hpp"
#include "domain/schedules.hpp"
#include "domain/tasks.hpp"
#include "domain/users.hpp"
#include "http/json_body.hpp"
#include "planner/day_planner.hpp"
#include "routes/google_common.hpp"
#include "routes/planner_input.hpp"
#include "routes/planner_write.hpp"
#include "util/ids.hpp"
#include "util/zones.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;
using nlohmann::json;

/// "HH:MM" as minutes after midnight, or the fallback when missing or malformed.
planner::minutes time_of_day(const std::optional<std::string>& text, planner::minutes fallback) {
    if (!text || !is_time_of_day(*text)) return fallback;
    return planner::minutes(std::stoi(text->substr(0, 2)) * 60 + std::stoi(text->substr(3, 2)));
}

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

Response does_not_fit(const domain::Task& t) {
    return http::error_response(422, "TASK_DOES_NOT_FIT",
                                "Não há horário livre para a tarefa \"" + t.title +
                                    "\" nos próximos " + std::to_string(planner::kHorizonDays) +
                                    " dias.");
}

Response plan_day(Api& api, Request& req) {
    http::JsonBody body(req);
    auto task_ids = read_ids(body, "taskIds");
    bool cancel_overdue = body.optional_bool("cancelOverdueSchedules").value_or(false);
    auto starting = read_instant(body, "startingDate", false);
    // Free text for a planner that reads it; this one does not, but its type is still checked.
    body.optional_text("userPreferences");
    if (body.failure()) return *body.failure();
    if (task_ids.empty()) return http::bad_request("Informe ao menos uma tarefa.", "MISSING_TASKS");

    Instant now = now_instant();
    Instant from = std::max(now, starting.value_or(now));  // never plan into the past
    const auto* zone = find_zone(req.time_zone);
    // Google is asked before the transaction: the planner's write lock is never held over the
    // network.
    auto google =
        google_busy(api, req.user_id, from, from + date::days(planner::kHorizonDays + 3), zone);
    std::vector<domain::Schedule> made;
    auto refused = write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        made.clear();
        return plan_tasks(s, req.user_id, task_ids, from, cancel_overdue, zone, now, made, google);
    });
    if (refused) return *refused;
    json out = json::array();
    for (const auto& sc : made) out.push_back(domain::schedule_json(sc));
    return http::created(out);
}

}  // namespace

std::optional<Response> plan_tasks(storage::Session& s, const std::string& user_id,
                                   const std::vector<std::string>& task_ids, Instant from,
                                   bool cancel_overdue, const date::time_zone* zone, Instant now,
                                   std::vector<domain::Schedule>& made,
                                   const std::vector<planner::Interval>& also_busy) {
    std::vector<domain::Task> tasks;
    for (const auto& id : task_ids) {
        auto task = domain::find_task(s, user_id, id);
        if (!task) return http::not_found("Tarefa não encontrada.");
        if (task->status != "Completed") tasks.push_back(std::move(*task));
    }
    if (tasks.empty()) return std::nullopt;

    planner::DayPlanRequest request;
    request.zone = zone;
    request.from = from;
    request.window = day_window(domain::find_user(s, user_id));
    request.blocked = blocked_spans(domain::list_routines(s, user_id));
    std::set<std::string> replanned;
    for (const auto& t : tasks) {
        replanned.insert(t.id);
        request.durations.push_back(duration_of(t));
    }
    // Slots of the tasks being planned again make way for their new ones.
    auto horizon_end = from + date::days(planner::kHorizonDays + 3);
    for (const auto& slot : domain::current_slots_between(s, user_id, format_instant(from),
                                                          format_instant(horizon_end))) {
        if (slot.task_id && replanned.contains(*slot.task_id)) continue;
        auto start = parse_instant(slot.start_date);
        auto end = parse_instant(slot.end_date);
        // A slot whose dates cannot be read cannot be placed on a day either.
        if (start && end) request.busy.push_back({*start, *end});
    }
    request.busy.insert(request.busy.end(), also_busy.begin(), also_busy.end());

    auto plan = planner::plan_days(request);
    if (plan.does_not_fit) return does_not_fit(tasks[*plan.does_not_fit]);

    std::string stamp = format_instant(now);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const auto& task = tasks[i];
        if (const auto& old = task.schedule) {
            auto old_end = parse_instant(old->end_date);
            bool overdue = !old_end || *old_end <= now;
            if (overdue && cancel_overdue)
                domain::cancel_schedule(s, old->id, stamp);
            else
                domain::delete_schedule(s, user_id, old->id);
        }
        made.push_back(new_slot(task, plan.slots[i], stamp));
        domain::insert_schedule(s, made.back());
    }
    return std::nullopt;
}

std::optional<Response> place_at(storage::Session& s, const domain::Task& task, Instant at,
                                 Instant now, std::vector<domain::Schedule>& made) {
    if (auto old = domain::current_schedule_of(s, task.id))
        domain::delete_schedule(s, task.user_id, old->id);
    made.push_back(new_slot(task, {at, at + duration_of(task)}, format_instant(now)));
    domain::insert_schedule(s, made.back());
    return std::nullopt;
}

void add_planner_routes(http::Router& router, Api& api) {
    // Asks Google for the busy time of a linked calendar first.
    router.add("POST", "/schedules/agents/invoke", http::Access::signed_in, bind_api(api, plan_day),
               http::Work::waits);
}

void add_planner_data_routes(http::Router& router, Api& api) {
    add_task_routes(router, api);
    add_category_routes(router, api);
    add_schedule_routes(router, api);
    add_planner_routes(router, api);
}

}  // namespace velmirano::routes
