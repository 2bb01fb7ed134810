// POST /schedules/agents/invoke: the day planner. Places the listed tasks on the calendar from the
// starting moment, inside the user's day window and outside the blocked routines and the user's
// other slots, in the caller's time zone.
#include "app/day_planning.hpp"
#include "app/google_calendar.hpp"
#include "http/json_body.hpp"
#include "routes/api.hpp"
#include "routes/refusals.hpp"
#include "util/zones.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;
using nlohmann::json;

Response plan_day(Api& api, Request& req);

}  // namespace

void add_planner_routes(http::Router& router, Api& api) {
    // Asks Google for the busy time of a linked calendar first.
    router.add("POST", "/schedules/agents/invoke", http::Access::signed_in, bind_api(api, plan_day),
               http::Work::waits);
}

namespace {

Response plan_day(Api& api, Request& req) {
    http::JsonBody body(req);
    app::PlanInput input;
    input.task_ids = http::read_ids(body, "taskIds");
    input.cancel_overdue = body.optional_bool("cancelOverdueSchedules").value_or(false);
    auto starting = http::read_instant(body, "startingDate", false);
    // Free text for a planner that reads it; this one does not, but its type is still checked.
    body.optional_text("userPreferences");
    if (body.failure()) return *body.failure();
    if (input.task_ids.empty())
        return http::bad_request("Informe ao menos uma tarefa.", "MISSING_TASKS");

    Instant now = now_instant();
    input.from = std::max(now, starting.value_or(now));  // never plan into the past
    input.zone = find_zone(req.time_zone);
    // Google is asked before the transaction: the planner's write lock is never held over the
    // network.
    input.also_busy =
        app::google_busy(api.db, api.google, req.user_id, input.from,
                         input.from + date::days(planner::kHorizonDays + 3), input.zone);
    auto placed = app::plan_day(api.db, req.user_id, input, now);
    if (!placed) return plan_refused(placed.error());
    json out = json::array();
    for (const auto& sc : *placed) out.push_back(domain::schedule_json(sc));
    return http::created(out);
}

}  // namespace

}  // namespace velmirano::routes
