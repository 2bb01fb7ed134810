/*
 * Serves the user's calendar slots: listing, creating, moving and deleting, one at a time or in
 * batches. A handler first turns the body into plain inputs (read_new_schedule, read_move) and
 * answers any failure recorded there. It then hands the inputs to the app layer, which does the
 * write, and schedule_refused turns that layer's errors into responses. Single and batch requests
 * use the same readers and the same use-case functions, so a change to a rule there reaches both.
 * Single creates and moves answer with the slot's ETag, which a client can send back as If-Match.
 */
#include "app/schedule_changes.hpp"
#include "app/user_write.hpp"
#include "domain/schedules.hpp"
#include "http/json_body.hpp"
#include "routes/cached_list.hpp"
#include "routes/refusals.hpp"
#include "util/text.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;
using nlohmann::json;

Response list(Api& api, Request& req);
Response create(Api& api, Request& req);
Response update(Api& api, Request& req);
Response remove(Api& api, Request& req);
Response batch_create(Api& api, Request& req);
Response batch_update(Api& api, Request& req);
Response batch_delete(Api& api, Request& req);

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

namespace {

Response schedule_not_found() {
    return http::not_found("Agendamento não encontrado.");
}

// The 412 for a slot whose ETag no longer matches the If-Match sent.
Response schedule_changed() {
    return changed_elsewhere("Este agendamento mudou em outro dispositivo.");
}

// Shared by the check in read_new_schedule and by schedule_refused, so a bad range reads the same
// wherever it is found.
constexpr const char* kBadRange = "O fim do agendamento deve ser depois do início.";

Response schedule_refused(app::ScheduleError e) {
    switch (e) {
        case app::ScheduleError::schedule_not_found:
            return schedule_not_found();
        case app::ScheduleError::task_not_found:
            return task_not_found();
        case app::ScheduleError::stale:
            return schedule_changed();
        // Leaves the switch for the return below it, which also gives the function a result on the
        // path after the switch.
        case app::ScheduleError::bad_range:
            break;
    }
    return http::bad_request(kBadRange, "INVALID_RANGE");
}

/// Empty and blank texts count as absent.
std::optional<std::string> optional_trimmed(http::JsonBody& in, std::string_view key) {
    // Whether the field was present is ignored, so null and absent mean the same here. "  Gym "
    // becomes "Gym", and "   " becomes nothing.
    auto text = in.patch_name(key).value;
    if (!text || trim(*text).empty()) return std::nullopt;
    return trim(*text);
}

// Returns a partly filled value when the body is refused; callers must check the failure before
// using it.
app::NewSchedule read_new_schedule(http::JsonBody& in) {
    app::NewSchedule n;
    auto start = http::read_instant(in, "startTime", true);
    auto end = http::read_instant(in, "endTime", true);
    n.task_id = optional_trimmed(in, "taskId");
    n.title = optional_trimmed(in, "title");
    n.type = optional_trimmed(in, "type");
    if (in.failure()) return n;
    // Safe to dereference only below the failure check: a required instant comes back empty just
    // when a refusal was recorded.
    n.start = *start;
    n.end = *end;
    // Equal ends are refused as well: 09:00 to 09:00 is not a slot, 09:00 to 09:01 is.
    if (n.end <= n.start) in.reject(kBadRange, "INVALID_RANGE");
    return n;
}

// Reads the new start, the new end or both. Their order is not checked here, because with one of
// them given the other is not in the request; a bad range found later comes back as
// ScheduleError::bad_range.
app::ScheduleMove read_move(http::JsonBody& in) {
    app::ScheduleMove m;
    m.start = http::read_instant(in, "startDate", false);
    m.end = http::read_instant(in, "endDate", false);
    // The failure is tested first so that a malformed date is not also reported as a request
    // without changes.
    if (!in.failure() && !m.start && !m.end)
        in.reject("Informe \"startDate\" ou \"endDate\".", "NO_CHANGES");
    return m;
}

// GET /schedules: all of the user's slots, cancelled ones included, by start.
Response list(Api& api, Request& req) {
    // The lambda produces the body as text, taken from an ordinary 200 response so that it is
    // serialized the same way as other answers.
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
    // Taken once, before the write, so the whole request works with a single idea of the present.
    auto now = now_instant();
    auto made = app::write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        return app::add_schedule(s, req.user_id, input, now);
    });
    if (!made) return schedule_refused(made.error());
    return http::record(201, domain::schedule_json(*made), domain::schedule_etag(*made));
}

// PUT /schedules/{id}: new start and/or end.
Response update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto move = read_move(in);
    if (in.failure()) return *in.failure();
    // The body describes just the new times; the slot comes from the path and the expected version
    // from the header. A mismatch found by the move is answered with 412.
    move.id = req.param("id");
    move.if_match = req.header("if-match");
    auto now = now_instant();
    auto moved = app::write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        return app::move_schedule(s, req.user_id, move, now);
    });
    if (!moved) return schedule_refused(moved.error());
    return http::record(200, domain::schedule_json(*moved), domain::schedule_etag(*moved));
}

// DELETE /schedules/{id}
Response remove(Api& api, Request& req) {
    // Computes the slot's current ETag inside the session it is given, for comparison with
    // If-Match. No slot gives no tag.
    auto etag_of = [](storage::Session& s, const std::string& user_id, const std::string& id) {
        auto slot = domain::find_schedule(s, user_id, id);
        return slot ? std::optional(domain::schedule_etag(*slot)) : std::nullopt;
    };
    // Holds an error when the delete was refused and is empty on success, the opposite sense of
    // the results in create and update.
    auto refused = app::delete_one(api.db, req.user_id, req.param("id"), req.header("if-match"),
                                   etag_of, domain::delete_schedule);
    if (!refused) return http::no_content();
    return *refused == app::DeleteError::stale ? schedule_changed() : schedule_not_found();
}

// POST /schedules/batch: every slot is made, or none.
Response batch_create(Api& api, Request& req) {
    http::JsonBody in(req);
    auto items = in.array("schedules", true);
    if (in.failure()) return *in.failure();
    std::vector<app::NewSchedule> inputs;
    // The list is read to its end before any write, and the first bad item answers the request.
    // The prefix names its position: a fault in the third item is reported under "schedules[2].".
    for (std::size_t i = 0; i < items.size(); ++i) {
        http::JsonBody item(items[i], "schedules[" + std::to_string(i) + "].");
        inputs.push_back(read_new_schedule(item));
        if (item.failure()) return *item.failure();
    }
    auto now = now_instant();
    auto made = app::all_or_none(api.db, req.user_id, inputs, [&](auto& s, const auto& input) {
        return app::add_schedule(s, req.user_id, input, now);
    });
    // A batch error wraps the use-case error, hence the second `error`.
    if (!made) return schedule_refused(made.error().error);
    json out = json::array();
    for (const auto& sc : *made) out.push_back(domain::schedule_json(sc));
    return http::created(out);
}

// POST /schedules/batch/update: every slot moves, or none.
Response batch_update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto items = in.array("updates", true);
    if (in.failure()) return *in.failure();
    std::vector<app::ScheduleMove> moves;
    for (std::size_t i = 0; i < items.size(); ++i) {
        http::JsonBody item(items[i], "updates[" + std::to_string(i) + "].");
        // Kept aside because read_move returns a fresh value with no id; it is moved in once the
        // item has passed its checks.
        std::string id = item.required_text("id");
        auto move = read_move(item);
        if (item.failure()) return *item.failure();
        // if_match keeps its default here: the request's single header is not applied to a list of
        // slots.
        move.id = std::move(id);
        moves.push_back(std::move(move));
    }
    auto now = now_instant();
    auto moved = app::all_or_none(api.db, req.user_id, moves, [&](auto& s, const auto& move) {
        return app::move_schedule(s, req.user_id, move, now);
    });
    if (!moved) return schedule_refused(moved.error().error);
    json out = json::array();
    for (const auto& sc : *moved) out.push_back(domain::schedule_json(sc));
    return http::ok(out);
}

// POST /schedules/batch/delete: every slot goes, or none.
Response batch_delete(Api& api, Request& req) {
    http::JsonBody in(req);
    auto ids = http::read_ids(in, "ids");
    if (in.failure()) return *in.failure();
    // A true result means that an id was not found and the batch was refused.
    if (app::delete_all_or_none(api.db, req.user_id, ids, domain::delete_schedule))
        return schedule_not_found();
    return http::no_content();
}

}  // namespace

}  // namespace velmirano::routes
