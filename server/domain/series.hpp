#pragma once
// Recurring series: a rule and the template of the tasks it makes. Occurrences are ordinary
// tasks tied to their series and day; the days whose occurrences exist are kept as a range.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "domain/recurrence.hpp"
#include "domain/tasks.hpp"
#include "storage/database.hpp"

namespace velmirano::domain {

struct Series {
    std::string id;
    std::string user_id;
    std::string rule;                 // libical's normal form (`normal_rule`)
    std::string start_date;           // YYYY-MM-DD, the rule's DTSTART
    std::optional<std::string> time;  // HH:MM: each occurrence gets a slot at that local time
    std::string time_zone;
    std::string title;
    std::string group;
    std::optional<std::string> category_id;
    std::string type = "standard";
    std::optional<long long> estimate;
    std::optional<std::string> comment;
    std::optional<std::string> materialised_from;
    std::optional<std::string> materialised_to;
    std::string created_at;
    std::string updated_at;
};

/// A timed occurrence without an estimate takes this long on the calendar.
inline constexpr int kDefaultSlotMinutes = 30;

nlohmann::json series_json(const Series& s);

std::vector<Series> list_series(storage::Session& s, const std::string& user_id);
std::optional<Series> find_series(storage::Session& s, const std::string& user_id,
                                  const std::string& id);
void insert_series(storage::Session& s, const Series& series);
/// Stores the rule, the template and the materialised range.
void save_series(storage::Session& s, const Series& series);
void delete_series(storage::Session& s, const std::string& user_id, const std::string& id);

/// True when some series of the user lacks occurrences for a day in [from, to].
bool needs_materialising(storage::Session& s, const std::string& user_id, Day from, Day to);

/// Makes the occurrences of every series of the user in [from, to] that do not exist yet, and
/// widens each series' range to cover it. Answers how many tasks were made. A day made before —
/// by this server or another, done, skipped or removed — is never made again.
int materialise(storage::Session& s, const std::string& user_id, Day from, Day to,
                const std::string& now);
/// Makes the occurrences of one series in [from, to] that do not exist yet; the range is not
/// widened.
int materialise_series(storage::Session& s, const Series& series, Day from, Day to,
                       const std::string& now);

/// No pile-up: of each series' occurrences dated before `today` and not done, all but the most
/// recent are marked skipped, and lose their slot. Answers how many were skipped.
int skip_missed(storage::Session& s, const std::string& user_id, Day today, const std::string& now);

/// True when some series of the user has more than one occurrence before `today` still to do.
bool has_pile_up(storage::Session& s, const std::string& user_id, Day today);

/// The series' occurrences on or after `from` that are still to do (not started nor done).
std::vector<Task> pending_occurrences(storage::Session& s, const Series& series, Day from);
/// The occurrence of that day, whatever its state: nullopt when there is none.
std::optional<Task> occurrence_on(storage::Session& s, const Series& series, Day day);

/// Deletes the series' occurrences on or after `from` that are still to do, with their slots.
void delete_pending_occurrences(storage::Session& s, const Series& series, Day from);
/// Hands the series' occurrences on or after `from` — done, started, skipped or removed — to
/// another series, which then never makes those days again.
void move_occurrences(storage::Session& s, const Series& series, Day from,
                      const std::string& to_series);

}  // namespace velmirano::domain
