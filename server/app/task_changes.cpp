/*
 * Creates and changes single tasks, building each in memory and storing it only after the category
 * it names has been accepted.
 */
#include "app/task_changes.hpp"

#include "app/category_lessons.hpp"
#include "util/etag.hpp"
#include "util/ids.hpp"

namespace velmirano::app {

Result<domain::Task, TaskError> create_task(storage::Session& s, const std::string& user_id,
                                            const domain::TaskChanges& fields, Instant now) {
    std::string stamp = format_instant(now);
    domain::Task t;
    t.id = new_uuid();
    t.user_id = user_id;
    t.created_at = stamp;
    if (!domain::apply_task_changes(s, t, fields, stamp))
        return fail(TaskError::category_not_found);
    domain::insert_task(s, t);
    return t;
}

Result<domain::Task, TaskError> change_task(storage::Session& s, const std::string& user_id,
                                            const std::string& id,
                                            const domain::TaskChanges& changes, Instant now,
                                            std::string_view if_match) {
    auto task = domain::find_task(s, user_id, id);
    if (!task) return fail(TaskError::task_not_found);
    // Compared with the task as stored, before any change is applied, so a stale caller overwrites
    // nothing.
    if (!if_match_allows(if_match, domain::task_etag(*task))) return fail(TaskError::stale);
    // A copy, because apply_task_changes may overwrite the group and the lesson below needs the
    // old one.
    const std::string previous_group = task->group;
    if (!domain::apply_task_changes(s, *task, changes, format_instant(now)))
        return fail(TaskError::category_not_found);
    domain::save_task(s, *task);
    // Other edits, such as a new title, say nothing about the choice of category.
    if (changes.group || changes.category_id.present)
        learn_from_category_choice(s, *task, previous_group, now);
    // *task is an lvalue, so without the move the task would be copied into the result.
    return std::move(*task);
}

}  // namespace velmirano::app
