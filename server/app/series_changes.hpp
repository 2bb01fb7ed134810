#pragma once
// Making, changing and deleting recurring series, with the scopes the app offers ("Só esta",
// "Esta e as próximas", "Todas"). Done and started occurrences are history: no change of any
// scope removes, alters or duplicates them.

#include <optional>
#include <string>
#include <vector>

#include "app/result.hpp"
#include "domain/series.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

enum class SeriesError {
    series_not_found,      // the series is not the user's
    occurrence_not_found,  // the series has no occurrence (to change) on that day
    category_not_found,    // the category id named is not the user's
    rule_needs_series,     // a rule or start was given with the scope of one occurrence
};

enum class SeriesScope { this_one, following, all };

/// Validated fields of a series. A creation has `rule`, `start_date` and a title in `task`.
struct SeriesFields {
    std::optional<std::string> rule;  // normal form
    std::optional<domain::Day> start_date;
    domain::Change<std::string> time;  // HH:MM, or null for none
    domain::TaskChanges task;          // title, group/categoryId, estimate, type, comment

    bool reshapes() const { return rule || start_date || time.present; }
    bool empty() const { return !reshapes() && task.empty(); }
};

/// How many days ahead of today occurrences always exist.
inline constexpr int kWindowDays = 60;

/// Makes the series, and its occurrences from `today` to `kWindowDays` ahead.
Result<domain::Series, SeriesError> create_series(storage::Session& s, const std::string& user_id,
                                                  const SeriesFields& fields,
                                                  const std::string& time_zone, Instant now,
                                                  domain::Day today);

struct SeriesEdit {
    domain::Series series;            // for `following`, the new series
    std::vector<domain::Task> tasks;  // the occurrences changed or made, still to do
};

/// `day` names the occurrence for the scopes `this_one` and `following`.
Result<SeriesEdit, SeriesError> change_series(storage::Session& s, const std::string& user_id,
                                              const std::string& id, SeriesScope scope,
                                              std::optional<domain::Day> day,
                                              const SeriesFields& fields, Instant now,
                                              domain::Day today);

std::optional<SeriesError> remove_series(storage::Session& s, const std::string& user_id,
                                         const std::string& id, SeriesScope scope,
                                         std::optional<domain::Day> day, Instant now);

/// Makes what a list of the user's tasks needs before it is read: the occurrences of today to
/// `kWindowDays` ahead and of [from, to], and no pile-up of missed ones. Answers true when it
/// wrote anything (the user's data version then moved).
bool bring_occurrences_up_to_date(storage::Database& db, const std::string& user_id,
                                  domain::Day today, domain::Day from, domain::Day to);

}  // namespace velmirano::app
