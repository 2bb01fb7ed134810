/*
 * Creates slots and changes their dates inside the caller's session, so the caller decides when
 * the transaction ends. Both functions check what they were given before their first write, so a
 * refusal leaves nothing to undo.
 */
#include "app/schedule_changes.hpp"

#include "domain/tasks.hpp"
#include "util/etag.hpp"
#include "util/ids.hpp"

namespace velmirano::app {

Result<domain::Schedule, ScheduleError> add_schedule(storage::Session& s,
                                                     const std::string& user_id,
                                                     const NewSchedule& n, Instant now) {
    domain::Schedule sc;
    sc.id = new_uuid();
    sc.user_id = user_id;
    sc.task_id = n.task_id;
    sc.title = n.title;
    sc.type = n.type;
    sc.start_date = format_instant(n.start);
    sc.end_date = format_instant(n.end);
    sc.created_at = sc.updated_at = format_instant(now);
    if (n.task_id) {
        auto task = domain::find_task(s, user_id, *n.task_id);
        if (!task) return fail(ScheduleError::task_not_found);
        // The old slot goes before the new one is inserted, so the task does not hold two current
        // slots.
        if (task->schedule) domain::delete_schedule(s, user_id, task->schedule->id);
        sc.category = task->category;
        if (task->category) sc.category_id = task->category->id;
    } else if (n.type) {
        // The type doubles as a category name here; when no category matches, the slot is stored
        // without one.
        if (auto c = domain::find_category_by_name(s, user_id, *n.type)) {
            sc.category_id = c->id;
            sc.category = domain::CategoryRef{c->id, c->name, c->color};
        }
    }
    domain::insert_schedule(s, sc);
    return sc;
}

Result<domain::Schedule, ScheduleError> move_schedule(storage::Session& s,
                                                      const std::string& user_id,
                                                      const ScheduleMove& m, Instant now) {
    auto sc = domain::find_schedule(s, user_id, m.id);
    if (!sc) return fail(ScheduleError::schedule_not_found);
    // Compared with the slot as stored, before any date changes.
    if (!if_match_allows(m.if_match, domain::schedule_etag(*sc))) return fail(ScheduleError::stale);
    auto start = m.start ? m.start : parse_instant(sc->start_date);
    auto end = m.end ? m.end : parse_instant(sc->end_date);
    // The check covers the combined range: moving only the start of a 10:00–11:00 slot to 11:30 is
    // refused, because the end stays at 11:00. Stored dates that do not parse are refused the same
    // way.
    if (!start || !end || *end <= *start) return fail(ScheduleError::bad_range);
    sc->start_date = format_instant(*start);
    sc->end_date = format_instant(*end);
    sc->updated_at = format_instant(now);
    domain::save_schedule_dates(s, *sc);
    return std::move(*sc);
}

}  // namespace velmirano::app
