/*
 * Stores recurring series and turns their rules into ordinary task rows, one per day, each with a
 * calendar slot when the series has a time. `materialise` is the main path: it compares the days
 * asked for with the range stored on each series, makes only the days outside it, then stores the
 * wider range. Two things keep a day from being made twice: that range, and the insert in
 * `make_occurrence`, which gives way to an existing row. The remaining functions work on the rows
 * already made: they thin out missed ones, find them, delete those still to do or hand them to
 * another series.
 */
#include "domain/series.hpp"

#include <algorithm>

#include "domain/schedules.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"
#include "util/zones.hpp"

namespace velmirano::domain {
namespace {

// `from_row` reads these columns by position, so the order here and the indexes there must change
// together. The text ends inside the WHERE clause: callers append " AND ..." or " ORDER BY ...",
// and $1 is already the user's id.
constexpr const char* kSelect =
    "SELECT id, user_id, rule, start_date, time_of_day, time_zone, title, group_name, "
    "category_id, type, estimate, comment, materialised_from, materialised_to, created_at, "
    "updated_at FROM task_series WHERE user_id = $1";

Series from_row(const storage::Row& r) {
    Series s;
    s.id = r.text(0);
    s.user_id = r.text(1);
    s.rule = r.text(2);
    s.start_date = r.text(3);
    // Columns that may be NULL are read with `at`, which keeps NULL as an empty optional; `text`
    // is for those that must have a value.
    s.time = r.at(4);
    s.time_zone = r.text(5);
    s.title = r.text(6);
    s.group = r.text(7);
    s.category_id = r.at(8);
    s.type = r.text(9);
    if (!r.is_null(10)) s.estimate = r.integer(10);
    s.comment = r.at(11);
    s.materialised_from = r.at(12);
    s.materialised_to = r.at(13);
    s.created_at = r.text(14);
    s.updated_at = r.text(15);
    return s;
}

nlohmann::json nullable(const std::optional<std::string>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json();
}

// Statement parameters are passed as text, so the number is written out; a missing estimate stays
// NULL instead of becoming 0.
std::optional<std::string> estimate_text(const std::optional<long long>& e) {
    if (!e) return std::nullopt;
    return std::to_string(*e);
}

// Reads fixed positions of HH:MM: "07:45" gives 7 * 60 + 45 = 465 minutes after midnight. The hour
// needs its leading zero, and `std::stoi` throws when there are no digits to read.
int minutes_of(const std::string& time_of_day) {
    return std::stoi(time_of_day.substr(0, 2)) * 60 + std::stoi(time_of_day.substr(3, 2));
}

// The occurrence of `day`, with its slot when the series has a time; false when that day's
// occurrence was made before.
bool make_occurrence(storage::Session& s, const Series& series, Day day, const std::string& now) {
    std::string task_id = new_uuid();
    std::string day_text = format_day(day);
    // The new task goes after the user's last one: the highest position plus 1, or 1 for the
    // user's first task. ON CONFLICT DO NOTHING turns a day that already has its row into a count
    // of 0 instead of an error.
    auto made = s.execute(
        "INSERT INTO tasks (id, user_id, title, group_name, group_key, category_id, type, "
        "estimate, status, comment, position, created_at, updated_at, series_id, "
        "occurrence_date) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, 'ToDo', $9, "
        "(SELECT COALESCE(MAX(position), 0) + 1 FROM tasks WHERE user_id = $2), $10, $10, $11, "
        "$12) ON CONFLICT DO NOTHING",
        {task_id, series.user_id, series.title, series.group, name_key(series.group),
         series.category_id, series.type, estimate_text(series.estimate), series.comment, now,
         series.id, day_text});
    // Leaves before the slot is made: `task_id` was not stored, so a slot would point at no task.
    if (made == 0) return false;
    if (series.time) {
        // The local time is turned into an instant for each day separately, so a 09:00 series
        // stays at 09:00 local time when the zone's offset changes during the year.
        Instant start =
            wall_clock_instant(day, minutes_of(*series.time), *find_zone(series.time_zone));
        // The estimate doubles as the slot's length: a 09:00 start with an estimate of 90 ends at
        // 10:30, and without an estimate at 09:30.
        Instant end = start + std::chrono::minutes{series.estimate.value_or(kDefaultSlotMinutes)};
        Schedule slot;
        slot.id = new_uuid();
        slot.user_id = series.user_id;
        slot.task_id = task_id;
        slot.start_date = format_instant(start);
        slot.end_date = format_instant(end);
        slot.created_at = slot.updated_at = now;
        insert_schedule(s, slot);
    }
    return true;
}

}  // namespace

// The materialised range is left out of the reply; it is bookkeeping for `materialise`.
nlohmann::json series_json(const Series& s) {
    return {{"id", s.id},
            {"userId", s.user_id},
            {"title", s.title},
            {"rule", s.rule},
            {"startDate", s.start_date},
            {"time", nullable(s.time)},
            {"timeZone", s.time_zone},
            {"group", s.group},
            {"categoryId", nullable(s.category_id)},
            {"type", s.type},
            {"estimate", s.estimate ? nlohmann::json(*s.estimate) : nlohmann::json()},
            {"comment", nullable(s.comment)},
            {"createdAt", s.created_at},
            {"updatedAt", s.updated_at}};
}

std::vector<Series> list_series(storage::Session& s, const std::string& user_id) {
    std::vector<Series> out;
    for (const auto& row : s.query(std::string(kSelect) + " ORDER BY created_at, id", {user_id}))
        out.push_back(from_row(row));
    return out;
}

std::optional<Series> find_series(storage::Session& s, const std::string& user_id,
                                  const std::string& id) {
    auto row = s.query_one(std::string(kSelect) + " AND id = $2", {user_id, id});
    if (!row) return std::nullopt;
    return from_row(*row);
}

void insert_series(storage::Session& s, const Series& series) {
    s.execute(
        "INSERT INTO task_series (id, user_id, rule, start_date, time_of_day, time_zone, title, "
        "group_name, category_id, type, estimate, comment, materialised_from, materialised_to, "
        "created_at, updated_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, "
        "$14, $15, $16)",
        {series.id, series.user_id, series.rule, series.start_date, series.time, series.time_zone,
         series.title, series.group, series.category_id, series.type,
         estimate_text(series.estimate), series.comment, series.materialised_from,
         series.materialised_to, series.created_at, series.updated_at});
}

// Writes every template column and the range, but not `created_at`. The range comes from `series`
// as well, so a copy read before `materialise` widened it would put the old range back.
void save_series(storage::Session& s, const Series& series) {
    s.execute(
        "UPDATE task_series SET rule = $3, start_date = $4, time_of_day = $5, time_zone = $6, "
        "title = $7, group_name = $8, category_id = $9, type = $10, estimate = $11, "
        "comment = $12, materialised_from = $13, materialised_to = $14, updated_at = $15 "
        "WHERE user_id = $1 AND id = $2",
        {series.user_id, series.id, series.rule, series.start_date, series.time, series.time_zone,
         series.title, series.group, series.category_id, series.type,
         estimate_text(series.estimate), series.comment, series.materialised_from,
         series.materialised_to, series.updated_at});
}

void delete_series(storage::Session& s, const std::string& user_id, const std::string& id) {
    s.execute("DELETE FROM task_series WHERE user_id = $1 AND id = $2", {user_id, id});
}

// Asks in one query whether `materialise` has work to do. With a stored range of 1 to 30 June,
// asking for 10 June to 5 July answers true, because the range ends before 5 July; a series never
// materialised has NULL there and also answers true.
bool needs_materialising(storage::Session& s, const std::string& user_id, Day from, Day to) {
    return s
        .query_one(
            "SELECT 1 FROM task_series WHERE user_id = $1 AND (materialised_from IS NULL OR "
            "materialised_from > $2 OR materialised_to < $3) LIMIT 1",
            {user_id, format_day(from), format_day(to)})
        .has_value();
}

int materialise_series(storage::Session& s, const Series& series, Day from, Day to,
                       const std::string& now) {
    // A start date that cannot be parsed or an empty interval makes nothing and counts as 0.
    auto start = parse_day(series.start_date);
    if (!start || to < from) return 0;
    int made = 0;
    // No day before the series' start is asked for: with a start of 10 June and `from` 1 June, the
    // search begins on 10 June. The true start is still passed on, as the rule counts from it.
    for (Day d : occurrence_days(series.rule, *start, std::max(from, *start), to))
        made += make_occurrence(s, series, d, now) ? 1 : 0;
    return made;
}

int materialise(storage::Session& s, const std::string& user_id, Day from, Day to,
                const std::string& now) {
    int made = 0;
    for (const auto& series : list_series(s, user_id)) {
        auto have_from =
            series.materialised_from ? parse_day(*series.materialised_from) : std::nullopt;
        auto have_to = series.materialised_to ? parse_day(*series.materialised_to) : std::nullopt;
        Day new_from = from, new_to = to;
        // Both ends are needed to know what exists. With either missing, the whole interval is
        // made, and days that already have a row are passed over by the insert.
        if (have_from && have_to) {
            if (from >= *have_from && to <= *have_to) continue;
            // The range grows without gaps, so one interval says which days exist.
            if (from < *have_from)
                made += materialise_series(s, series, from, *have_from - date::days{1}, now);
            // Starts right after the stored end, not at `from`. With 10 to 20 stored and 25 to 30
            // asked for, it makes 21 to 30, so that the stored 10 to 30 is true for 21 to 24 too.
            // A request for 5 to 25 runs both branches: 5 to 9, then 21 to 25.
            if (to > *have_to)
                made += materialise_series(s, series, *have_to + date::days{1}, to, now);
            new_from = std::min(from, *have_from);
            new_to = std::max(to, *have_to);
        } else {
            made += materialise_series(s, series, from, to, now);
        }
        // Stored after the days are made, so the range does not claim days still to come. Only
        // these two columns are written, which leaves the template and `updated_at` as they were.
        s.execute(
            "UPDATE task_series SET materialised_from = $3, materialised_to = $4 WHERE user_id = "
            "$1 AND id = $2",
            {user_id, series.id, format_day(new_from), format_day(new_to)});
    }
    return made;
}

int skip_missed(storage::Session& s, const std::string& user_id, Day today,
                const std::string& now) {
    // Sorted by series and then newest first, which the loop relies on. Tasks in progress are not
    // matched and so are never skipped.
    auto rows = s.query(
        "SELECT id, series_id FROM tasks WHERE user_id = $1 AND series_id IS NOT NULL AND "
        "occurrence_state IS NULL AND status = 'ToDo' AND occurrence_date < $2 "
        "ORDER BY series_id, occurrence_date DESC",
        {user_id, format_day(today)});
    int skipped = 0;
    std::string series_seen;
    for (const auto& row : rows) {
        // The first row of each series is its most recent miss, which stays.
        if (row.text(1) != series_seen) {
            series_seen = row.text(1);
            continue;
        }
        // With Monday, Tuesday and Wednesday missed and today Thursday, Wednesday stays and the
        // other two are marked. The row is kept, so its day still counts as made.
        s.execute("UPDATE tasks SET occurrence_state = 'skipped', updated_at = $2 WHERE id = $1",
                  {row.text(0), now});
        // The task row survives, so no cascade removes its slots; they are deleted here, cancelled
        // ones included.
        s.execute("DELETE FROM schedules WHERE task_id = $1", {row.text(0)});
        ++skipped;
    }
    return skipped;
}

// Uses the same conditions as `skip_missed` and looks for a series with two or more matches, which
// is when that function has something to skip. Change the two together.
bool has_pile_up(storage::Session& s, const std::string& user_id, Day today) {
    return s
        .query_one(
            "SELECT series_id FROM tasks WHERE user_id = $1 AND series_id IS NOT NULL AND "
            "occurrence_state IS NULL AND status = 'ToDo' AND occurrence_date < $2 "
            "GROUP BY series_id HAVING COUNT(*) > 1 LIMIT 1",
            {user_id, format_day(today)})
        .has_value();
}

// Collects the ids in day order, then loads each through `find_task`, so the tasks come with their
// category and current slot, at the cost of one query per occurrence.
std::vector<Task> pending_occurrences(storage::Session& s, const Series& series, Day from) {
    std::vector<Task> out;
    for (const auto& row :
         s.query("SELECT id FROM tasks WHERE user_id = $1 AND series_id = $2 AND "
                 "occurrence_state IS NULL AND status = 'ToDo' AND occurrence_date >= $3 "
                 "ORDER BY occurrence_date",
                 {series.user_id, series.id, format_day(from)}))
        if (auto t = find_task(s, series.user_id, row.text(0))) out.push_back(std::move(*t));
    return out;
}

std::optional<Task> occurrence_on(storage::Session& s, const Series& series, Day day) {
    auto row = s.query_one(
        "SELECT id FROM tasks WHERE user_id = $1 AND series_id = $2 AND occurrence_date = $3",
        {series.user_id, series.id, format_day(day)});
    if (!row) return std::nullopt;
    return find_task(s, series.user_id, row->text(0));
}

// The rows really go, unlike those `delete_task` marks as removed, so `materialise_series` can
// make these days anew. The stored range is not narrowed, and `materialise` still passes over days
// inside it.
void delete_pending_occurrences(storage::Session& s, const Series& series, Day from) {
    // Slots go with their tasks (ON DELETE CASCADE).
    s.execute(
        "DELETE FROM tasks WHERE user_id = $1 AND series_id = $2 AND occurrence_state IS NULL "
        "AND status = 'ToDo' AND occurrence_date >= $3",
        {series.user_id, series.id, format_day(from)});
}

// There is no filter on state: occurrences still to do move as well unless they were deleted
// first.
void move_occurrences(storage::Session& s, const Series& series, Day from,
                      const std::string& to_series) {
    s.execute(
        "UPDATE tasks SET series_id = $4 WHERE user_id = $1 AND series_id = $2 AND "
        "occurrence_date >= $3",
        {series.user_id, series.id, format_day(from), to_series});
}

}  // namespace velmirano::domain
