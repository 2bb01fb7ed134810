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

Response task_not_found() {
    return http::not_found("Tarefa não encontrada.");
}

Response category_not_found() {
    return http::not_found("Categoria não encontrada.");
}

constexpr const char* kInvalidStatus =
    "O status deve ser \"ToDo\", \"InProgress\" ou \"Completed\".";

Response invalid_status() {
    return http::bad_request(kInvalidStatus, "INVALID_STATUS");
}

Response no_changes() {
    return http::bad_request("Nenhuma alteração foi informada.", "NO_CHANGES");
}

/// Reads the writable fields of a task. `creating` makes the title required.
domain::TaskChanges read_task_changes(http::JsonBody& in, bool creating) {
    domain::TaskChanges c;
    auto title = in.patch_name("title");
    if (title.present || creating) {
        if (!title.value || trim(*title.value).empty())
            in.reject("Informe o título da tarefa.", "INVALID_TITLE");
        else
            c.title = trim(*title.value);
    }
    auto group = in.patch_name("group");
    if (group.present) c.group = group.value.value_or("");
    auto category_id = in.patch_text("categoryId");
    if (category_id.present) {
        c.category_id.present = true;
        if (category_id.value && !category_id.value->empty())
            c.category_id.value = category_id.value;
    }
    auto estimate = in.patch_integer("estimate");
    if (estimate.present) {
        if (estimate.value && !domain::is_estimate(*estimate.value))
            in.reject("A estimativa deve ser de 1 a 1440 minutos.", "INVALID_ESTIMATE");
        c.estimate = {true, estimate.value};
    }
    auto type = in.patch_text("type");
    if (type.present) {
        if (!type.value || !domain::is_task_type(*type.value))
            in.reject("O tipo da tarefa deve ser \"standard\" ou \"quick\".", "INVALID_TYPE");
        else
            c.type = *type.value;
    }
    auto comment = in.patch_text("comment");
    if (comment.present) c.comment = {true, comment.value};
    auto status = in.patch_text("status");
    if (status.present) {
        if (!status.value || !domain::is_task_status(*status.value))
            in.reject(kInvalidStatus, "INVALID_STATUS");
        else
            c.status = *status.value;
    }
    return c;
}

/// Finds the task, applies the changes and stores it; a refusal when the task or the category
/// named by id is not the caller's.
std::optional<Response> change_task(storage::Session& s, const std::string& user_id,
                                    const std::string& id, const domain::TaskChanges& changes,
                                    const std::string& now, domain::Task& out) {
    auto task = domain::find_task(s, user_id, id);
    if (!task) return task_not_found();
    if (!domain::apply_task_changes(s, *task, changes, now)) return category_not_found();
    domain::save_task(s, *task);
    out = std::move(*task);
    return std::nullopt;
}

// POST /tasks
Response create(Api& api, Request& req) {
    http::JsonBody in(req);
    auto items = in.array("tasks", true);
    if (in.failure()) return *in.failure();
    std::vector<domain::TaskChanges> inputs;
    for (std::size_t i = 0; i < items.size(); ++i) {
        http::JsonBody item(items[i], "tasks[" + std::to_string(i) + "].");
        inputs.push_back(read_task_changes(item, true));
        if (item.failure()) return *item.failure();
    }
    std::string now = format_instant(now_instant());
    json out = json::array();
    auto refused =
        write_for_user(api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
            for (const auto& changes : inputs) {
                domain::Task t;
                t.id = new_uuid();
                t.user_id = req.user_id;
                t.created_at = now;
                if (!domain::apply_task_changes(s, t, changes, now)) return category_not_found();
                domain::insert_task(s, t);
                out.push_back(domain::task_json(t, true));
            }
            return std::nullopt;
        });
    if (refused) return *refused;
    return http::created(out);
}

Response list_json(Api& api, Request& req, domain::TaskQuery query) {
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
    return list_json(
        api, req,
        {.with_schedules = true, .pending_only = req.query_value("pendingOnly") == "true"});
}

// GET /tasks/groups: the names of the user's categories.
Response groups(Api& api, Request& req) {
    json out = json::array();
    api.db.read([&](storage::Session& s) {
        for (const auto& c : domain::list_categories(s, req.user_id)) out.push_back(c.name);
    });
    return http::ok(out);
}

// PATCH /tasks/{id}: the status; completing stamps the conclusion date, reopening clears it.
Response set_status(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string status = in.required_text("status");
    if (in.failure()) return *in.failure();
    if (!domain::is_task_status(status)) return invalid_status();
    domain::TaskChanges changes;
    changes.status = status;
    domain::Task task;
    std::string now = format_instant(now_instant());
    auto refused = write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        return change_task(s, req.user_id, req.param("id"), changes, now, task);
    });
    if (refused) return *refused;
    return http::ok(domain::task_status_json(task));
}

// PUT /tasks/{id}
Response update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto changes = read_task_changes(in, false);
    if (in.failure()) return *in.failure();
    if (changes.empty()) return no_changes();
    domain::Task task;
    std::string now = format_instant(now_instant());
    auto refused = write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        return change_task(s, req.user_id, req.param("id"), changes, now, task);
    });
    if (refused) return *refused;
    return http::ok(domain::task_json(task, true));
}

// DELETE /tasks/{id}
Response remove(Api& api, Request& req) {
    auto refused =
        write_for_user(api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
            if (!domain::delete_task(s, req.user_id, req.param("id"))) return task_not_found();
            return std::nullopt;
        });
    return refused ? *refused : http::no_content();
}

// POST /tasks/batch/update: every change is made, or none.
Response batch_update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto items = in.array("updates", true);
    if (in.failure()) return *in.failure();
    std::vector<std::pair<std::string, domain::TaskChanges>> updates;
    for (std::size_t i = 0; i < items.size(); ++i) {
        http::JsonBody item(items[i], "updates[" + std::to_string(i) + "].");
        std::string id = item.required_text("id");
        auto changes = read_task_changes(item, false);
        if (item.failure()) return *item.failure();
        if (changes.empty()) return no_changes();
        updates.emplace_back(std::move(id), std::move(changes));
    }
    std::string now = format_instant(now_instant());
    json out = json::array();
    auto refused =
        write_for_user(api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
            for (const auto& [id, changes] : updates) {
                domain::Task task;
                if (auto refusal = change_task(s, req.user_id, id, changes, now, task))
                    return refusal;
                out.push_back(domain::task_json(task, true));
            }
            return std::nullopt;
        });
    if (refused) return *refused;
    return http::ok(out);
}

// POST /tasks/batch/delete: every task goes, or none.
Response batch_delete(Api& api, Request& req) {
    return delete_all_or_none(api.db, req, domain::delete_task, task_not_found);
}

}  // namespace

void add_task_routes(http::Router& router, Api& api) {
    using http::Access;
    auto bind = [&api](Response (*fn)(Api&, Request&)) { return bind_api(api, fn); };
    router.add("POST", "/tasks", Access::signed_in, bind(create));
    router.add("GET", "/tasks", Access::signed_in, bind(list));
    router.add("GET", "/tasks/schedules", Access::signed_in, bind(list_with_schedules));
    router.add("GET", "/tasks/groups", Access::signed_in, bind(groups));
    router.add("PATCH", "/tasks/{id}", Access::signed_in, bind(set_status));
    router.add("PUT", "/tasks/{id}", Access::signed_in, bind(update));
    router.add("DELETE", "/tasks/{id}", Access::signed_in, bind(remove));
    router.add("POST", "/tasks/batch/update", Access::signed_in, bind(batch_update));
    router.add("POST", "/tasks/batch/delete", Access::signed_in, bind(batch_delete));
}

}  // namespace velmirano::routes
