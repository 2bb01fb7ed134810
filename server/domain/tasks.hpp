#pragma once
// Tasks: the user's to-do items, each in at most one category (named by `group`) and with at most
// one current slot on the calendar.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/categories.hpp"
#include "storage/database.hpp"

namespace velmirano::domain {

/// The task's current (not cancelled) slot, as tasks carry it.
struct TaskSlot {
    std::string id;
    std::string start_date;
    std::string end_date;
    std::string created_at;
    std::string updated_at;
};

struct Task {
    std::string id;
    std::string user_id;
    std::string title;
    std::string group;  // the category's name; empty for none
    std::optional<std::string> category_id;
    std::string type = "standard";
    std::optional<long long> estimate;  // minutes
    std::string status = "ToDo";
    std::optional<std::string> comment;
    std::optional<std::string> conclusion_date;
    std::string created_at;
    std::string updated_at;
    // Set for an occurrence of a recurring series; written only when the series makes it.
    std::optional<std::string> series_id;
    std::optional<std::string> occurrence_date;  // YYYY-MM-DD
    // Read with the task, never written through it.
    std::optional<CategoryRef> category;
    std::optional<TaskSlot> schedule;
};

bool is_task_status(std::string_view status);
bool is_task_type(std::string_view type);
/// Estimates are whole minutes, from one minute to one day.
bool is_estimate(long long minutes);

/// The task's ETag: it changes whenever the task's own content does.
std::string task_etag(const Task& t);

/// The task as the task endpoints answer it; with `with_schedule` it carries `schedule` (or null).
nlohmann::json task_json(const Task& t, bool with_schedule);
/// The tasks as a JSON array of `task_json`, written straight to text: a user's task list is the
/// largest answer the planner gives, and building it as a document first costs several times more.
std::string tasks_json_text(const std::vector<Task>& tasks, bool with_schedule);
/// The reply of a status change.
nlohmann::json task_status_json(const Task& t);

/// Serialises the user's planner writes: concurrent requests of one user that create categories
/// or slots would otherwise race between their checks and their writes. Counts as a change to the
/// user's lists (`bump_data_version`).
void lock_user_planner(storage::Session& s, const std::string& user_id);

struct TaskQuery {
    bool with_schedules = false;
    bool pending_only = false;  // leave completed tasks out
};
/// The user's tasks in creation order.
std::vector<Task> list_tasks(storage::Session& s, const std::string& user_id, TaskQuery q);
std::optional<Task> find_task(storage::Session& s, const std::string& user_id,
                              const std::string& id);

void insert_task(storage::Session& s, const Task& t);
void save_task(storage::Session& s, const Task& t);
/// Its slots go with it; false when the user has no such task. An occurrence of a series is
/// kept, marked removed, so that the series never makes it again.
bool delete_task(storage::Session& s, const std::string& user_id, const std::string& id);

/// A field of a change: absent, or present with a value or null.
template <class T>
struct Change {
    bool present = false;
    std::optional<T> value;
};

struct TaskChanges {
    std::optional<std::string> title;
    std::optional<std::string> group;  // "" leaves the task without category
    Change<std::string> category_id;   // null leaves the task without category
    Change<long long> estimate;
    std::optional<std::string> type;
    Change<std::string> comment;
    std::optional<std::string> status;

    bool empty() const {
        return !title && !group && !category_id.present && !estimate.present && !type &&
               !comment.present && !status;
    }
};

/// Applies validated changes. A category id wins over a group; a group names a category, made
/// when the user has none by that name. Answers false, changing nothing, when the category id is
/// not one of the user's.
bool apply_task_changes(storage::Session& s, Task& t, const TaskChanges& c, const std::string& now);

}  // namespace velmirano::domain
