#include "storage/schema.hpp"

namespace velmirano::storage {

SchemaModule series_schema() {
    return {"series",
            {
                // 1: recurring tasks
                {
                    // start_date is the rule's DTSTART, a local date; time_of_day ("HH:MM") is
                    // laid on each occurrence in time_zone. materialised_from/_to bound the days
                    // whose occurrences exist, so a list request knows without expanding.
                    R"(CREATE TABLE task_series (
                id TEXT PRIMARY KEY,
                user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                rule TEXT NOT NULL,
                start_date TEXT NOT NULL,
                time_of_day TEXT,
                time_zone TEXT NOT NULL,
                title TEXT NOT NULL,
                group_name TEXT NOT NULL,
                category_id TEXT REFERENCES categories(id) ON DELETE SET NULL,
                type TEXT NOT NULL,
                estimate INTEGER,
                comment TEXT,
                materialised_from TEXT,
                materialised_to TEXT,
                created_at TEXT NOT NULL,
                updated_at TEXT NOT NULL))",
                    "CREATE INDEX task_series_user ON task_series(user_id, created_at)",
                    "ALTER TABLE tasks ADD COLUMN series_id TEXT REFERENCES task_series(id) ON "
                    "DELETE SET NULL",
                    "ALTER TABLE tasks ADD COLUMN occurrence_date TEXT",
                    // NULL for a task to do or done; 'skipped' for a missed occurrence that a
                    // later one replaced, 'removed' for one deleted alone. Both are kept so the
                    // occurrence is never made again, and both stay out of every list.
                    "ALTER TABLE tasks ADD COLUMN occurrence_state TEXT",
                    // One task per series and day, whichever server materialises it.
                    "CREATE UNIQUE INDEX tasks_occurrence ON tasks(series_id, occurrence_date) "
                    "WHERE series_id IS NOT NULL",
                    "CREATE INDEX tasks_user_occurrences ON tasks(user_id, occurrence_date) "
                    "WHERE series_id IS NOT NULL",
                },
            }};
}

}  // namespace velmirano::storage
