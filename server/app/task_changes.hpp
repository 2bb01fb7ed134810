#pragma once
// Making and changing tasks, with the category a change names checked to be the user's.

#include <string>
#include <string_view>

#include "app/result.hpp"
#include "domain/tasks.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

enum class TaskError {
    task_not_found,      // the task is not the user's
    category_not_found,  // the category id named is not the user's
    stale,               // the task changed since the caller read it (If-Match)
};

/// Makes a task from validated fields (the title among them).
Result<domain::Task, TaskError> create_task(storage::Session& s, const std::string& user_id,
                                            const domain::TaskChanges& fields, Instant now);

/// Applies validated changes to the user's task and stores it. With an `if_match` (an If-Match
/// header's value), only when the task's ETag is still one it lists.
Result<domain::Task, TaskError> change_task(storage::Session& s, const std::string& user_id,
                                            const std::string& id,
                                            const domain::TaskChanges& changes, Instant now,
                                            std::string_view if_match = {});

}  // namespace velmirano::app
