/*
 * Creates, edits and removes recurring series and keeps the tasks of their occurrences in step
 * with them. change_series and remove_series look the series up for the user and then branch by
 * scope; an edit goes to change_one, change_all or change_following, and the last of these splits
 * the series in two. These paths run in the session the caller hands in, so their several writes
 * belong to whatever transaction that session is in. fill updates the made range on the object
 * alone, so a save_series has to follow it. bring_occurrences_up_to_date instead takes the
 * database and opens its own read and write.
 */
#include "app/series_changes.hpp"

#include <algorithm>

#include "app/user_write.hpp"
#include "domain/schedules.hpp"
#include "util/ids.hpp"
#include "util/zones.hpp"

namespace velmirano::app {
namespace {

using domain::Day;

// Occurrences are never made further than a year from today, whatever range a list names.
constexpr int kReachDays = 366;

// The lower bound that means "from the beginning": passed as the first day, it takes in overdue
// occurrences along with those to come.
const Day kFirstDay{date::year{1} / 1 / 1};

// With today at 2030-01-07 the window ends on 2030-03-08.
domain::Day window_end(Day today) {
    return today + date::days{kWindowDays};
}

// The series' template as a task, so that task rules (categories above all) apply to it.
domain::Task template_task(const domain::Series& series) {
    domain::Task t;
    t.user_id = series.user_id;
    t.title = series.title;
    t.group = series.group;
    t.category_id = series.category_id;
    t.type = series.type;
    t.estimate = series.estimate;
    t.comment = series.comment;
    return t;
}

// Applies the fields to the series; false when they name a category that is not the user's.
bool apply_fields(storage::Session& s, domain::Series& series, const SeriesFields& fields,
                  const std::string& stamp) {
    // The changes go to a scratch task and are copied back only once accepted, so a refused
    // category leaves the series as it was.
    auto t = template_task(series);
    if (!domain::apply_task_changes(s, t, fields.task, stamp)) return false;
    series.title = t.title;
    series.group = t.group;
    series.category_id = t.category_id;
    series.type = t.type;
    series.estimate = t.estimate;
    series.comment = t.comment;
    if (fields.rule) series.rule = *fields.rule;
    if (fields.start_date) series.start_date = domain::format_day(*fields.start_date);
    // `present` tells "not mentioned" from "set to null": an absent time keeps the series' own, a
    // null one clears it.
    if (fields.time.present) series.time = fields.time.value;
    series.updated_at = stamp;
    return true;
}

// Lays the occurrence on the series' time of day, or takes its slot away when it has none.
void place_occurrence(storage::Session& s, const domain::Series& series, domain::Task& task,
                      const std::string& stamp) {
    // The old slot goes first, whatever follows, so placing an occurrence again does not leave it
    // with two.
    s.execute("DELETE FROM schedules WHERE task_id = $1", {task.id});
    task.schedule.reset();
    auto day = domain::parse_day(task.occurrence_date.value_or(""));
    if (!series.time || !day) return;
    // Reads a validated HH:MM by position: "09:30" gives 9 * 60 + 30 = 570 minutes after midnight.
    int minutes = std::stoi(series.time->substr(0, 2)) * 60 + std::stoi(series.time->substr(3, 2));
    // The time is a wall-clock time in the series' own zone, so 09:30 stays 09:30 when the zone's
    // offset changes. The zone's name must be one that find_zone knows.
    Instant start = domain::wall_clock_instant(*day, minutes, *find_zone(series.time_zone));
    Instant end = start + std::chrono::minutes{task.estimate.value_or(domain::kDefaultSlotMinutes)};
    domain::Schedule slot;
    slot.id = new_uuid();
    slot.user_id = task.user_id;
    slot.task_id = task.id;
    slot.start_date = format_instant(start);
    slot.end_date = format_instant(end);
    slot.created_at = slot.updated_at = stamp;
    domain::insert_schedule(s, slot);
    // The task in memory gets the same slot as the stored row, so callers can return it without
    // reading it again.
    task.schedule = domain::TaskSlot{slot.id, slot.start_date, slot.end_date, stamp, stamp};
}

// Makes the series' occurrences for [from, to] and records that they exist.
void fill(storage::Session& s, domain::Series& series, Day from, Day to, const std::string& stamp) {
    domain::materialise_series(s, series, from, to, stamp);
    auto have_from =
        series.materialised_from ? domain::parse_day(*series.materialised_from) : std::nullopt;
    auto have_to =
        series.materialised_to ? domain::parse_day(*series.materialised_to) : std::nullopt;
    // The made range is one span that only widens: 7 January to 8 March, filled again for 20
    // January to 21 March, becomes 7 January to 21 March. A new range should touch the recorded
    // one, as days in a gap between them would count as made.
    series.materialised_from = domain::format_day(std::min(from, have_from.value_or(from)));
    series.materialised_to = domain::format_day(std::max(to, have_to.value_or(to)));
}

// Counts by the rule from the start date, not by stored tasks, so an occurrence deleted on its own
// still counts. A start that cannot be parsed gives false.
bool has_occurrence_before(const domain::Series& series, Day day) {
    auto start = domain::parse_day(series.start_date);
    return start && domain::occurrences_before(series.rule, *start, day) > 0;
}

// Asks the rule about the one-day range [day, day]; whether a task exists for that day plays no
// part.
bool has_occurrence_on(const domain::Series& series, Day day) {
    auto start = domain::parse_day(series.start_date);
    return start && !domain::occurrence_days(series.rule, *start, day, day).empty();
}

Result<SeriesEdit, SeriesError> change_one(storage::Session& s, domain::Series& series, Day day,
                                           const SeriesFields& fields, const std::string& stamp) {
    // A rule or start belongs to the whole series, so it is refused before anything is read or
    // written.
    if (fields.rule || fields.start_date) return fail(SeriesError::rule_needs_series);
    auto task = domain::occurrence_on(s, series, day);
    if (!task) return fail(SeriesError::occurrence_not_found);
    if (!domain::apply_task_changes(s, *task, fields.task, stamp))
        return fail(SeriesError::category_not_found);
    domain::save_task(s, *task);
    // The estimate matters here as well as the time, because place_occurrence takes the slot's
    // length from it.
    if (fields.time.present || fields.task.estimate.present) {
        // The occurrence alone takes the new time; the series keeps its own.
        domain::Series shape = series;
        if (fields.time.present) shape.time = fields.time.value;
        if (shape.time) place_occurrence(s, shape, *task, stamp);
    }
    return SeriesEdit{series, {std::move(*task)}};
}

Result<SeriesEdit, SeriesError> change_all(storage::Session& s, domain::Series& series,
                                           const SeriesFields& fields, const std::string& stamp,
                                           Day today) {
    if (!apply_fields(s, series, fields, stamp)) return fail(SeriesError::category_not_found);
    // apply_fields has already run, so series.time is the new time. A changed estimate alters the
    // slots only of a series that has a time; without one, the tasks can be updated in place.
    bool reshaped = fields.reshapes() || (fields.task.estimate.present && series.time);
    if (reshaped) {
        // Days still to come are made again by the new rule; the overdue one and the history stay.
        domain::delete_pending_occurrences(s, series, today);
        auto have_to = domain::parse_day(series.materialised_to.value_or(""));
        // Occurrences may have been made beyond the usual window for a list of later dates. Going
        // on to the old end puts those days back too, instead of leaving them empty after the
        // deletion.
        Day to = std::max(window_end(today), have_to.value_or(today));
        domain::materialise_series(s, series, today, to, stamp);
    }
    SeriesFields template_only;
    template_only.task = fields.task;
    // Status belongs to a single occurrence; left in, one edit of the series would set it on every
    // pending task.
    template_only.task.status.reset();
    std::vector<domain::Task> changed;
    for (auto& task : domain::pending_occurrences(s, series, kFirstDay)) {
        if (!template_only.task.empty()) {
            // The result needs no check: apply_fields has accepted the same fields for the same
            // user. This pass is what carries the new title, category and so on to overdue tasks,
            // and to all pending ones when nothing was made again.
            domain::apply_task_changes(s, task, template_only.task, stamp);
            domain::save_task(s, task);
        }
        changed.push_back(std::move(task));
    }
    domain::save_series(s, series);
    return SeriesEdit{series, std::move(changed)};
}

Result<SeriesEdit, SeriesError> change_following(storage::Session& s, domain::Series& series,
                                                 Day day, const SeriesFields& fields,
                                                 const std::string& stamp, Day today) {
    domain::Series next = series;
    next.id = new_uuid();
    next.created_at = stamp;
    next.start_date = domain::format_day(day);
    if (!fields.rule) {
        // A counted rule keeps the occurrences it has left.
        auto start = domain::parse_day(series.start_date);
        // A rule of ten occurrences with four before `day` goes on with six. A rule given in the
        // fields is taken as it stands, with no count carried over.
        auto left = domain::rule_with_count_left(
            series.rule, start ? domain::occurrences_before(series.rule, *start, day) : 0);
        if (!left) return fail(SeriesError::occurrence_not_found);
        next.rule = *left;
    }
    // The copied range describes tasks of the old series; kept, it would claim days as made that
    // the new series has not filled.
    next.materialised_from.reset();
    next.materialised_to.reset();
    // Comes before the old series is cut, so a refused category leaves that series whole.
    if (!apply_fields(s, next, fields, stamp)) return fail(SeriesError::category_not_found);

    // The order matters from here: the old rule ends before `day`, its pending tasks from `day` on
    // go, the new series is stored, and only then are the remaining tasks moved to its id. Moving
    // before deleting would carry the pending ones along.
    series.rule = domain::rule_ending_before(series.rule, day);
    series.updated_at = stamp;
    domain::save_series(s, series);
    domain::delete_pending_occurrences(s, series, day);
    domain::insert_series(s, next);
    // What is done stays done: those days belong to the new series, which will not make them.
    domain::move_occurrences(s, series, day, next.id);
    auto have_to = domain::parse_day(series.materialised_to.value_or(""));
    // With `day` on 3 January, today the 7th and no new start, filling begins on the 3rd. A new
    // start on the 25th makes it the 7th, and an earlier start cannot take it back before `day`,
    // where the old series still rules.
    Day from = std::min(domain::parse_day(next.start_date).value_or(day), today);
    fill(s, next, std::max(from, day), std::max(window_end(today), have_to.value_or(today)), stamp);
    domain::save_series(s, next);
    auto tasks = domain::pending_occurrences(s, next, day);
    return SeriesEdit{std::move(next), std::move(tasks)};
}

}  // namespace

Result<domain::Series, SeriesError> create_series(storage::Session& s, const std::string& user_id,
                                                  const SeriesFields& fields,
                                                  const std::string& time_zone, Instant now,
                                                  Day today) {
    std::string stamp = format_instant(now);
    domain::Series series;
    series.id = new_uuid();
    series.user_id = user_id;
    series.time_zone = time_zone;
    series.created_at = stamp;
    // user_id must be set by now, since the category is checked against it through the template
    // task.
    if (!apply_fields(s, series, fields, stamp)) return fail(SeriesError::category_not_found);
    domain::insert_series(s, series);
    // Filling starts at today even when the start date lies in the past. The series is stored
    // before its occurrences and saved again after them, because fill sets the made range only on
    // the object.
    fill(s, series, today, window_end(today), stamp);
    domain::save_series(s, series);
    return series;
}

Result<SeriesEdit, SeriesError> change_series(storage::Session& s, const std::string& user_id,
                                              const std::string& id, SeriesScope scope,
                                              std::optional<Day> day, const SeriesFields& fields,
                                              Instant now, Day today) {
    auto series = domain::find_series(s, user_id, id);
    if (!series) return fail(SeriesError::series_not_found);
    std::string stamp = format_instant(now);
    if (scope == SeriesScope::all) return change_all(s, *series, fields, stamp, today);
    if (!day) return fail(SeriesError::occurrence_not_found);
    if (scope == SeriesScope::this_one) return change_one(s, *series, *day, fields, stamp);
    // For a weekly series starting on Monday 7 January, `day` on the 7th edits the whole series,
    // the 14th splits it, and the 15th is refused.
    if (!has_occurrence_on(*series, *day)) return fail(SeriesError::occurrence_not_found);
    // From the first occurrence on, "this and the following" is the whole series.
    if (!has_occurrence_before(*series, *day)) return change_all(s, *series, fields, stamp, today);
    return change_following(s, *series, *day, fields, stamp, today);
}

std::optional<SeriesError> remove_series(storage::Session& s, const std::string& user_id,
                                         const std::string& id, SeriesScope scope,
                                         std::optional<Day> day, Instant now) {
    auto series = domain::find_series(s, user_id, id);
    if (!series) return SeriesError::series_not_found;
    if (scope != SeriesScope::all) {
        if (!day) return SeriesError::occurrence_not_found;
        if (scope == SeriesScope::this_one) {
            auto task = domain::occurrence_on(s, *series, *day);
            if (!task) return SeriesError::occurrence_not_found;
            domain::delete_task(s, user_id, task->id);
            return std::nullopt;
        }
        if (!has_occurrence_on(*series, *day)) return SeriesError::occurrence_not_found;
        // Occurrences before `day` keep the series alive with a shortened rule. With none before
        // it, control falls through and the whole series is removed.
        if (has_occurrence_before(*series, *day)) {
            series->rule = domain::rule_ending_before(series->rule, *day);
            series->updated_at = format_instant(now);
            domain::save_series(s, *series);
            domain::delete_pending_occurrences(s, *series, *day);
            return std::nullopt;
        }
    }
    // Done and started occurrences outlive their series as tasks of their own.
    domain::delete_pending_occurrences(s, *series, kFirstDay);
    domain::delete_series(s, user_id, id);
    return std::nullopt;
}

bool bring_occurrences_up_to_date(storage::Database& db, const std::string& user_id, Day today,
                                  Day from, Day to) {
    // The range is stretched to hold today and the window, then cut to the reach. For today
    // 2030-01-07, a list from 2020 to 2040 becomes 2029-01-06 to 2031-01-08.
    from = std::max(std::min(from, today), today - date::days{kReachDays});
    to = std::min(std::max(to, window_end(today)), today + date::days{kReachDays});
    bool needed = false;
    // A read decides first, so a list that needs nothing costs no write and leaves the user's data
    // version alone.
    db.read([&](storage::Session& s) {
        needed = domain::needs_materialising(s, user_id, from, to) ||
                 domain::has_pile_up(s, user_id, today);
    });
    if (!needed) return false;
    std::string stamp = format_instant(now_instant());
    write_for_user(db, user_id, [&](storage::Session& s) -> Result<bool, SeriesError> {
        domain::materialise(s, user_id, from, to, stamp);
        // Runs after materialise, which may have just made past occurrences that now count as
        // missed.
        domain::skip_missed(s, user_id, today, stamp);
        return true;
    });
    return true;
}

}  // namespace velmirano::app
