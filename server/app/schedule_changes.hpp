#pragma once
// Putting slots on the calendar and moving them.

#include <optional>
#include <string>

#include "app/result.hpp"
#include "domain/schedules.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

enum class ScheduleError {
    schedule_not_found,  // the slot is not the user's
    task_not_found,      // the task named is not the user's
    bad_range,           // the slot would end at or before its start
    stale,               // the slot changed since the caller read it (If-Match)
};

struct NewSchedule {
    Instant start;  // before `end`
    Instant end;
    std::optional<std::string> task_id;
    std::optional<std::string> title;
    std::optional<std::string> type;
};

/// New dates for one slot; an absent one stays as it is.
struct ScheduleMove {
    std::string id;
    std::optional<Instant> start;
    std::optional<Instant> end;
    std::string if_match;  // an If-Match header's value; empty: none
};

/// Stores a new slot. A task's earlier current slot is replaced; a standalone slot whose type
/// names one of the user's categories carries it.
Result<domain::Schedule, ScheduleError> add_schedule(storage::Session& s,
                                                     const std::string& user_id,
                                                     const NewSchedule& n, Instant now);

Result<domain::Schedule, ScheduleError> move_schedule(storage::Session& s,
                                                      const std::string& user_id,
                                                      const ScheduleMove& m, Instant now);

}  // namespace velmirano::app
