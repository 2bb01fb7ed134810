#include "domain/schedules.hpp"
#include "domain/tasks.hpp"
#include "http/json_body.hpp"
#include "routes/cached_list.hpp"
#include "routes/planner_input.hpp"
#include "routes/planner_routes.hpp"
#include "routes/planner_write.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;
using nlohmann::json;

Response schedule_not_found() {
    return http::not_found("Agendamento não encontrado.");
}

Response bad_range() {
    return http::bad_request("O fim do agendamento deve ser depois do início.", "INVALID_RANGE");
}

struct NewSchedule {
    Instant start;
    Instant end;
    std::optional<std::string> task_id;
    std::optional<std::string> title;
    std::optional<std::string> type;
};

/// Empty and blank texts count as absent.
std::optional<std::string> optional_trimmed(http::JsonBody& in, std::string_view key) {
    auto text = in.patch_name(key).value;
    if (!text || trim(*text).empty()) return std::nullopt;
    return trim(*text);
}

NewSchedule read_new_schedule(http::JsonBody& in) {
    NewSchedule n;
    auto start = read_instant(in, "startTime", true);
    auto end = read_instant(in, "endTime", true);
    n.task_id = optional_trimmed(in, "taskId");
    n.title = optional_trimmed(in, "title");
    n.type = optional_trimmed(in, "type");
    if (in.failure()) return n;
    n.start = *start;
    n.end = *end;
    if (n.end <= n.start)
        in.reject("O fim do agendamento deve ser depois do início.", "INVALID_RANGE");
    return n;
}

/// Stores a new slot. A task's earlier current slot is replaced; a standalone slot whose type
/// names one of the user's categories carries it.
std::optional<Response> add_schedule(storage::Session& s, const std::string& user_id,
                                     const NewSchedule& n, const std::string& now,
                                     domain::Schedule& out) {
    domain::Schedule sc;
    sc.id = new_uuid();
    sc.user_id = user_id;
    sc.task_id = n.task_id;
    sc.title = n.title;
    sc.type = n.type;
    sc.start_date = format_instant(n.start);
    sc.end_date = format_instant(n.end);
    sc.created_at = sc.updated_at = now;
    if (n.task_id) {
        auto task = domain::find_task(s, user_id, *n.task_id);
        if (!task) return http::not_found("Tarefa não encontrada.");
        if (task->schedule) domain::delete_schedule(s, user_id, task->schedule->id);
        sc.category = task->category;
        if (task->category) sc.category_id = task->category->id;
    } else if (n.type) {
        if (auto c = domain::find_category_by_name(s, user_id, *n.type)) {
            sc.category_id = c->id;
            sc.category = domain::CategoryRef{c->id, c->name, c->color};
        }
    }
    domain::insert_schedule(s, sc);
    out = std::move(sc);
    return std::nullopt;
}

struct DateChanges {
    std::string id;
    std::optional<Instant> start;
    std::optional<Instant> end;
};

DateChanges read_date_changes(http::JsonBody& in) {
    DateChanges d;
    d.start = read_instant(in, "startDate", false);
    d.end = read_instant(in, "endDate", false);
    if (!in.failure() && !d.start && !d.end)
        in.reject("Informe \"startDate\" ou \"endDate\".", "NO_CHANGES");
    return d;
}

std::optional<Response> move_schedule(storage::Session& s, const std::string& user_id,
                                      const DateChanges& d, const std::string& now,
                                      domain::Schedule& out) {
    auto sc = domain::find_schedule(s, user_id, d.id);
    if (!sc) return schedule_not_found();
    auto start = d.start ? d.start : parse_instant(sc->start_date);
    auto end = d.end ? d.end : parse_instant(sc->end_date);
    if (!start || !end || *end <= *start) return bad_range();
    sc->start_date = format_instant(*start);
    sc->end_date = format_instant(*end);
    sc->updated_at = now;
    domain::save_schedule_dates(s, *sc);
    out = std::move(*sc);
    return std::nullopt;
}

// GET /schedules: all of the user's slots, cancelled ones included, by start.
Response list(Api& api, Request& req) {
    return cached_list(api, req, "", [&](storage::Session& s) {
        json out = json::array();
        for (const auto& sc : domain::list_schedules(s, req.user_id))
            out.push_back(domain::schedule_json(sc));
        return http::json_response(200, out).body;
    });
}

// POST /schedules
Response create(Api& api, Request& req) {
    http::JsonBody in(req);
    auto input = read_new_schedule(in);
    if (in.failure()) return *in.failure();
    std::string now = format_instant(now_instant());
    domain::Schedule made;
    auto refused = write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        return add_schedule(s, req.user_id, input, now, made);
    });
    if (refused) return *refused;
    return http::created(domain::schedule_json(made));
}

// PUT /schedules/{id}: new start and/or end.
Response update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto changes = read_date_changes(in);
    if (in.failure()) return *in.failure();
    changes.id = req.param("id");
    std::string now = format_instant(now_instant());
    domain::Schedule moved;
    auto refused = write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        return move_schedule(s, req.user_id, changes, now, moved);
    });
    if (refused) return *refused;
    return http::ok(domain::schedule_json(moved));
}

// DELETE /schedules/{id}
Response remove(Api& api, Request& req) {
    auto refused =
        write_for_user(api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
            if (!domain::delete_schedule(s, req.user_id, req.param("id")))
                return schedule_not_found();
            return std::nullopt;
        });
    return refused ? *refused : http::no_content();
}

// POST /schedules/batch: every slot is made, or none.
Response batch_create(Api& api, Request& req) {
    http::JsonBody in(req);
    auto items = in.array("schedules", true);
    if (in.failure()) return *in.failure();
    std::vector<NewSchedule> inputs;
    for (std::size_t i = 0; i < items.size(); ++i) {
        http::JsonBody item(items[i], "schedules[" + std::to_string(i) + "].");
        inputs.push_back(read_new_schedule(item));
        if (item.failure()) return *item.failure();
    }
    std::string now = format_instant(now_instant());
    json out = json::array();
    auto refused =
        write_for_user(api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
            for (const auto& input : inputs) {
                domain::Schedule made;
                if (auto refusal = add_schedule(s, req.user_id, input, now, made)) return refusal;
                out.push_back(domain::schedule_json(made));
            }
            return std::nullopt;
        });
    if (refused) return *refused;
    return http::created(out);
}

// POST /schedules/batch/update: every slot moves, or none.
Response batch_update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto items = in.array("updates", true);
    if (in.failure()) return *in.failure();
    std::vector<DateChanges> updates;
    for (std::size_t i = 0; i < items.size(); ++i) {
        http::JsonBody item(items[i], "updates[" + std::to_string(i) + "].");
        std::string id = item.required_text("id");
        auto changes = read_date_changes(item);
        if (item.failure()) return *item.failure();
        changes.id = std::move(id);
        updates.push_back(std::move(changes));
    }
    std::string now = format_instant(now_instant());
    json out = json::array();
    auto refused =
        write_for_user(api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
            for (const auto& changes : updates) {
                domain::Schedule moved;
                if (auto refusal = move_schedule(s, req.user_id, changes, now, moved))
                    return refusal;
                out.push_back(domain::schedule_json(moved));
            }
            return std::nullopt;
        });
    if (refused) return *refused;
    return http::ok(out);
}

// POST /schedules/batch/delete: every slot goes, or none.
Response batch_delete(Api& api, Request& req) {
    return delete_all_or_none(api.db, req, domain::delete_schedule, schedule_not_found);
}

}  // namespace

void add_schedule_routes(http::Router& router, Api& api) {
    using http::Access;
    auto bind = [&api](Response (*fn)(Api&, Request&)) { return bind_api(api, fn); };
    router.add("GET", "/schedules", Access::signed_in, bind(list));
    router.add("POST", "/schedules", Access::signed_in, bind(create));
    router.add("PUT", "/schedules/{id}", Access::signed_in, bind(update));
    router.add("DELETE", "/schedules/{id}", Access::signed_in, bind(remove));
    router.add("POST", "/schedules/batch", Access::signed_in, bind(batch_create));
    router.add("POST", "/schedules/batch/update", Access::signed_in, bind(batch_update));
    router.add("POST", "/schedules/batch/delete", Access::signed_in, bind(batch_delete));
}

}  // namespace velmirano::routes
