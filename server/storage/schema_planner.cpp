#include "storage/schema.hpp"

namespace velmirano::storage {

SchemaModule planner_schema() {
    return {"planner",
            {
                // 1: categories, tasks, schedules
                {
                    // name_key is the name trimmed and case-folded: names are unique per user
                    // whatever their letter case. position keeps creation order when several
                    // records share one timestamp.
                    R"(CREATE TABLE categories (
                id TEXT PRIMARY KEY,
                user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                name TEXT NOT NULL,
                name_key TEXT NOT NULL,
                color TEXT,
                is_default INTEGER NOT NULL DEFAULT 0,
                position INTEGER NOT NULL,
                created_at TEXT NOT NULL,
                updated_at TEXT NOT NULL,
                UNIQUE (user_id, name_key)))",
                    "CREATE UNIQUE INDEX categories_one_default ON categories(user_id) WHERE "
                    "is_default = 1",
                    R"(CREATE TABLE tasks (
                id TEXT PRIMARY KEY,
                user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                title TEXT NOT NULL,
                group_name TEXT NOT NULL,
                group_key TEXT NOT NULL,
                category_id TEXT REFERENCES categories(id) ON DELETE SET NULL,
                type TEXT NOT NULL,
                estimate INTEGER,
                status TEXT NOT NULL,
                comment TEXT,
                conclusion_date TEXT,
                position INTEGER NOT NULL,
                created_at TEXT NOT NULL,
                updated_at TEXT NOT NULL))",
                    "CREATE INDEX tasks_user ON tasks(user_id, position)",
                    "CREATE INDEX tasks_category ON tasks(category_id)",
                    // category_id is kept for standalone slots only; a task's slot takes the
                    // task's category when read.
                    R"(CREATE TABLE schedules (
                id TEXT PRIMARY KEY,
                user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                task_id TEXT REFERENCES tasks(id) ON DELETE CASCADE,
                title TEXT,
                type TEXT,
                category_id TEXT REFERENCES categories(id) ON DELETE SET NULL,
                is_canceled INTEGER NOT NULL DEFAULT 0,
                start_date TEXT NOT NULL,
                end_date TEXT NOT NULL,
                created_at TEXT NOT NULL,
                updated_at TEXT NOT NULL))",
                    "CREATE INDEX schedules_user ON schedules(user_id, start_date)",
                    "CREATE INDEX schedules_task ON schedules(task_id)",
                    "CREATE INDEX schedules_category ON schedules(category_id)",
                    // A task has at most one current (not cancelled) slot.
                    "CREATE UNIQUE INDEX schedules_current_task ON schedules(task_id) WHERE "
                    "is_canceled = 0 AND task_id IS NOT NULL",
                },
            }};
}

}  // namespace velmirano::storage
