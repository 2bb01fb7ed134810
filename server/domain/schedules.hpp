#pragma once
// Schedules: slots on the calendar, tied to a task or standing alone. A task has at most one
// current (not cancelled) slot; cancelled slots stay, struck through.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "domain/categories.hpp"
#include "storage/database.hpp"

namespace velmirano::domain {

struct Schedule {
    std::string id;
    std::string user_id;
    std::optional<std::string> task_id;
    std::optional<std::string> title;
    std::optional<std::string> type;
    std::optional<std::string>
        category_id;  // stored for standalone slots; a task's slot reads the task's
    bool is_canceled = false;
    std::string start_date;
    std::string end_date;
    std::string created_at;
    std::string updated_at;
    std::optional<CategoryRef> category;  // read with the slot, never written through it
};

/// The slot's ETag: it changes whenever any of the slot's own fields does.
std::string schedule_etag(const Schedule& s);
nlohmann::json schedule_json(const Schedule& s);

/// Every slot of the user, cancelled ones included, by start.
std::vector<Schedule> list_schedules(storage::Session& s, const std::string& user_id);
std::optional<Schedule> find_schedule(storage::Session& s, const std::string& user_id,
                                      const std::string& id);
/// The task's current slot.
std::optional<Schedule> current_schedule_of(storage::Session& s, const std::string& task_id);

void insert_schedule(storage::Session& s, const Schedule& sc);
void save_schedule_dates(storage::Session& s, const Schedule& sc);
void cancel_schedule(storage::Session& s, const std::string& id, const std::string& now);
bool delete_schedule(storage::Session& s, const std::string& user_id, const std::string& id);

/// A current slot that meets [from, to), with the task it belongs to (if any).
struct BusySlot {
    std::optional<std::string> task_id;
    std::string start_date;
    std::string end_date;
};
std::vector<BusySlot> current_slots_between(storage::Session& s, const std::string& user_id,
                                            const std::string& from, const std::string& to);

}  // namespace velmirano::domain
