/*
 * Registers the task endpoints and turns each request into calls on the app and domain layers.
 * Handlers that take a body check it fully before opening a write, so a malformed request changes
 * nothing. Single-task edits share change_one, both lists share list_json, and the batch handlers
 * pass all their items to one all-or-none call. Refusals from creating and changing tasks become
 * responses in task_refused.
 */
#include "app/series_changes.hpp"
#include "app/task_changes.hpp"
#include "app/user_write.hpp"
#include "domain/tasks.hpp"
#include "http/json_body.hpp"
#include "routes/cached_list.hpp"
#include "routes/refusals.hpp"
#include "routes/task_fields.hpp"
#include "util/text.hpp"
#include "util/zones.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;
using nlohmann::json;

// Declared ahead so that the route table can come first; the definitions follow in a second
// unnamed namespace, which is the same one within this source file.
Response create(Api& api, Request& req);
Response list(Api& api, Request& req);
Response list_with_schedules(Api& api, Request& req);
Response groups(Api& api, Request& req);
Response get_one(Api& api, Request& req);
Response set_status(Api& api, Request& req);
Response update(Api& api, Request& req);
Response remove(Api& api, Request& req);
Response batch_update(Api& api, Request& req);
Response batch_delete(Api& api, Request& req);

}  // namespace

// Every route asks for signed_in access, and the handlers use req.user_id without checking it
// themselves.
void add_task_routes(http::Router& router, Api& api) {
    using http::Access;
    auto bind = [&api](Response (*fn)(Api&, Request&)) { return bind_api(api, fn); };
    router.add("POST", "/tasks", Access::signed_in, bind(create));
    router.add("GET", "/tasks", Access::signed_in, bind(list));
    router.add("GET", "/tasks/schedules", Access::signed_in, bind(list_with_schedules));
    router.add("GET", "/tasks/groups", Access::signed_in, bind(groups));
    router.add("GET", "/tasks/{id}", Access::signed_in, bind(get_one));
    router.add("PATCH", "/tasks/{id}", Access::signed_in, bind(set_status));
    router.add("PUT", "/tasks/{id}", Access::signed_in, bind(update));
    router.add("DELETE", "/tasks/{id}", Access::signed_in, bind(remove));
    router.add("POST", "/tasks/batch/update", Access::signed_in, bind(batch_update));
    router.add("POST", "/tasks/batch/delete", Access::signed_in, bind(batch_delete));
}

namespace {

Response invalid_status() {
    return http::bad_request(kInvalidStatus, "INVALID_STATUS");
}

Response no_changes() {
    return http::bad_request("Nenhuma alteração foi informada.", "NO_CHANGES");
}

Response task_changed() {
    return changed_elsewhere("Esta tarefa mudou em outro dispositivo.");
}

// Maps a refusal from creating or changing a task to its response. The category case leaves the
// switch for the final return, so every path returns a value.
Response task_refused(app::TaskError e) {
    switch (e) {
        case app::TaskError::task_not_found:
            return task_not_found();
        case app::TaskError::stale:
            return task_changed();
        case app::TaskError::category_not_found:
            break;
    }
    return category_not_found();
}

// POST /tasks: every task is made, or none.
Response create(Api& api, Request& req) {
    http::JsonBody in(req);
    auto items = in.array("tasks", true);
    if (in.failure()) return *in.failure();
    std::vector<domain::TaskChanges> inputs;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The prefix names the element in error messages: a problem in the second task is reported
        // under "tasks[1].".
        http::JsonBody item(items[i], "tasks[" + std::to_string(i) + "].");
        inputs.push_back(read_task_changes(item, true));
        // The first bad element ends the request, before any task has been written.
        if (item.failure()) return *item.failure();
    }
    // Read once, so all tasks of the batch are created with the same instant.
    auto now = now_instant();
    auto made = app::all_or_none(api.db, req.user_id, inputs, [&](auto& s, const auto& fields) {
        return app::create_task(s, req.user_id, fields, now);
    });
    if (!made) return task_refused(made.error().error);
    json out = json::array();
    for (const auto& t : *made) out.push_back(domain::task_json(t, true));
    return http::created(out);
}

// Shared by both list endpoints. The from and to parameters only set the days for which
// occurrences are made; they are not part of the query, so they do not filter the tasks returned.
Response list_json(Api& api, Request& req, domain::TaskQuery query) {
    // Occurrences of recurring tasks are made before the list is read, so a new one moves the
    // user's data version and no cached list misses it.
    auto today = domain::day_of(now_instant(), *find_zone(req.time_zone));
    domain::Day from = today, to = today;
    auto from_text = req.query_value("from"), to_text = req.query_value("to");
    // Giving either bound replaces the default of today and requires both to parse. Equal days are
    // allowed, and so is a gap of exactly 366: 2024-01-01 to 2025-01-01 passes, while 2025-01-02
    // as the end is refused.
    if (!from_text.empty() || !to_text.empty()) {
        auto first = domain::parse_day(from_text), last = domain::parse_day(to_text);
        if (!first || !last || *last < *first || *last - *first > date::days{366})
            return http::bad_request(
                "Informe \"from\" e \"to\" no formato AAAA-MM-DD, com até 366 dias entre eles.",
                "INVALID_RANGE");
        from = *first;
        to = *last;
    }
    app::bring_occurrences_up_to_date(api.db, req.user_id, today, from, to);
    // The label tells the pending list from the full one, whose contents differ for the same user.
    return cached_list(api, req, query.pending_only ? "pending" : "", [&](storage::Session& s) {
        return domain::tasks_json_text(domain::list_tasks(s, req.user_id, query),
                                       query.with_schedules);
    });
}

// GET /tasks
Response list(Api& api, Request& req) {
    return list_json(api, req, {});
}

// GET /tasks/schedules[?pendingOnly=true]
Response list_with_schedules(Api& api, Request& req) {
    // Only the exact text "true" narrows the list; "1" or "TRUE" leaves it complete.
    return list_json(
        api, req,
        {.with_schedules = true, .pending_only = req.query_value("pendingOnly") == "true"});
}

// GET /tasks/{id}: one task, with its slot and its ETag.
Response get_one(Api& api, Request& req) {
    std::optional<domain::Task> task;
    // The task is copied out of the callback, so the response is built after the read has ended.
    api.db.read(
        [&](storage::Session& s) { task = domain::find_task(s, req.user_id, req.param("id")); });
    if (!task) return task_not_found();
    return http::record(200, domain::task_json(*task, true), domain::task_etag(*task));
}

// GET /tasks/groups: the names of the user's categories.
Response groups(Api& api, Request& req) {
    // The names come from the categories, not from the group field of the tasks, so a category
    // without tasks is listed too.
    json out = json::array();
    api.db.read([&](storage::Session& s) {
        for (const auto& c : domain::list_categories(s, req.user_id)) out.push_back(c.name);
    });
    return http::ok(out);
}

/// Changes one task in its own transaction, under the request's If-Match when it has one.
app::Result<domain::Task, app::TaskError> change_one(Api& api, Request& req,
                                                     const domain::TaskChanges& changes) {
    // The instant and the header are taken before the write starts; the callback only refers to
    // them, which works because both outlive the call.
    auto now = now_instant();
    std::string if_match = req.header("if-match");
    return app::write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        return app::change_task(s, req.user_id, req.param("id"), changes, now, if_match);
    });
}

// PATCH /tasks/{id}: the status; completing stamps the conclusion date, reopening clears it.
Response set_status(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string status = in.required_text("status");
    if (in.failure()) return *in.failure();
    if (!domain::is_task_status(status)) return invalid_status();
    domain::TaskChanges changes;
    // Only the status is set, so the shared change path gets no other field to alter.
    changes.status = status;
    auto task = change_one(api, req, changes);
    if (!task) return task_refused(task.error());
    return http::record(200, domain::task_status_json(*task), domain::task_etag(*task));
}

// PUT /tasks/{id}
Response update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto changes = read_task_changes(in, false);
    // This comes before the empty check because a rejected field may leave nothing in changes: a
    // body with just a blank title must answer INVALID_TITLE, not NO_CHANGES.
    if (in.failure()) return *in.failure();
    if (changes.empty()) return no_changes();
    auto task = change_one(api, req, changes);
    if (!task) return task_refused(task.error());
    return http::record(200, domain::task_json(*task, true), domain::task_etag(*task));
}

// DELETE /tasks/{id}
Response remove(Api& api, Request& req) {
    // Gives delete_one the task's present ETag to compare with If-Match, or nothing when the task
    // does not exist.
    auto etag_of = [](storage::Session& s, const std::string& user_id, const std::string& id) {
        auto task = domain::find_task(s, user_id, id);
        return task ? std::optional(domain::task_etag(*task)) : std::nullopt;
    };
    auto refused = app::delete_one(api.db, req.user_id, req.param("id"), req.header("if-match"),
                                   etag_of, domain::delete_task);
    // The result holds the reason for a refusal, so an empty one means the task was deleted.
    if (!refused) return http::no_content();
    return *refused == app::DeleteError::stale ? task_changed() : task_not_found();
}

// Keeps an id with its own changes, so that all_or_none can take each update as a single item.
struct TaskUpdate {
    std::string id;
    domain::TaskChanges changes;
};

// POST /tasks/batch/update: every change is made, or none.
Response batch_update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto items = in.array("updates", true);
    if (in.failure()) return *in.failure();
    std::vector<TaskUpdate> updates;
    for (std::size_t i = 0; i < items.size(); ++i) {
        http::JsonBody item(items[i], "updates[" + std::to_string(i) + "].");
        std::string id = item.required_text("id");
        auto changes = read_task_changes(item, false);
        if (item.failure()) return *item.failure();
        // One element without changes refuses the whole batch, even when the others are valid.
        if (changes.empty()) return no_changes();
        updates.push_back({std::move(id), std::move(changes)});
    }
    auto now = now_instant();
    auto changed = app::all_or_none(api.db, req.user_id, updates, [&](auto& s, const auto& u) {
        // Unlike change_one, this passes no If-Match, so the header plays no part in a batch
        // update.
        return app::change_task(s, req.user_id, u.id, u.changes, now);
    });
    if (!changed) return task_refused(changed.error().error);
    json out = json::array();
    for (const auto& t : *changed) out.push_back(domain::task_json(t, true));
    return http::ok(out);
}

// POST /tasks/batch/delete: every task goes, or none.
Response batch_delete(Api& api, Request& req) {
    http::JsonBody in(req);
    auto ids = http::read_ids(in, "ids");
    if (in.failure()) return *in.failure();
    // Here a true result means refusal, the reverse of all_or_none, where it means success. One
    // failing id therefore answers not found for the whole batch.
    if (app::delete_all_or_none(api.db, req.user_id, ids, domain::delete_task))
        return task_not_found();
    return http::no_content();
}

}  // namespace

}  // namespace velmirano::routes
