#pragma once
// The writable fields of a task, read the same wherever a task's template is written: tasks and
// the series that make them.

#include <string_view>

#include "domain/tasks.hpp"
#include "http/json_body.hpp"

namespace velmirano::routes {

inline constexpr const char* kInvalidStatus =
    "O status deve ser \"ToDo\", \"InProgress\" ou \"Completed\".";

/// Reads the writable fields of a task. `creating` makes the title required.
domain::TaskChanges read_task_changes(http::JsonBody& in, bool creating);

}  // namespace velmirano::routes
