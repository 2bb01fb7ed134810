/*
 * Stores the time slots of a user's tasks and standalone entries, and renders them as JSON with an
 * etag. Reads that return a Schedule share kSelect and from_row, which work out the category from
 * the task or from the slot itself. A slot can be cancelled, which keeps its row, or deleted,
 * which removes it. The lookups for a task's current slot and for busy time leave cancelled ones
 * out, while the list and the lookup by id include them.
 */
#include "domain/schedules.hpp"

#include "util/etag.hpp"

namespace velmirano::domain {
namespace {

// A task's slot takes the task's category; a standalone slot keeps its own.
constexpr const char* kSelect =
    "SELECT s.id, s.user_id, s.task_id, s.title, s.type, c.id, c.name, c.color, s.is_canceled, "
    "s.start_date, s.end_date, s.created_at, s.updated_at "
    "FROM schedules s LEFT JOIN tasks t ON t.id = s.task_id "
    "LEFT JOIN categories c ON c.id = "
    "CASE WHEN s.task_id IS NULL THEN s.category_id ELSE t.category_id END ";

// The indexes follow the column order of kSelect, so the two must change together.
Schedule from_row(const storage::Row& r) {
    Schedule sc;
    sc.id = r.text(0);
    sc.user_id = r.text(1);
    sc.task_id = r.at(2);
    sc.title = r.at(3);
    sc.type = r.at(4);
    // This is the joined category's id, not the stored column: when the join finds no category,
    // both the id and `category` stay empty.
    sc.category_id = r.at(5);
    if (sc.category_id) sc.category = CategoryRef{*sc.category_id, r.text(6), r.at(7)};
    sc.is_canceled = r.boolean(8);
    sc.start_date = r.text(9);
    sc.end_date = r.text(10);
    sc.created_at = r.text(11);
    sc.updated_at = r.text(12);
    return sc;
}

nlohmann::json nullable(const std::optional<std::string>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json();
}

}  // namespace

// Covers the slot's own content. The timestamps and the category's name and colour are left out,
// so renaming a category keeps the tag, while moving the task to another category changes it.
std::string schedule_etag(const Schedule& sc) {
    return EtagBuilder()
        .add(sc.id)
        .add(sc.task_id)
        .add(sc.title)
        .add(sc.type)
        .add(sc.category_id)
        .add(sc.is_canceled ? 1 : 0)
        .add(sc.start_date)
        .add(sc.end_date)
        .tag();
}

nlohmann::json schedule_json(const Schedule& sc) {
    // Optional fields are written as null, never dropped, so the object has the same keys for
    // every slot.
    return {{"id", sc.id},
            {"userId", sc.user_id},
            {"taskId", nullable(sc.task_id)},
            {"title", nullable(sc.title)},
            {"type", nullable(sc.type)},
            {"categoryId", nullable(sc.category_id)},
            {"category", sc.category ? category_ref_json(*sc.category) : nlohmann::json()},
            {"isCanceled", sc.is_canceled},
            {"startDate", sc.start_date},
            {"endDate", sc.end_date},
            {"createdAt", sc.created_at},
            {"updatedAt", sc.updated_at},
            {"etag", schedule_etag(sc)}};
}

std::vector<Schedule> list_schedules(storage::Session& s, const std::string& user_id) {
    std::vector<Schedule> out;
    // Slots with the same start are ordered by creation and then id, which keeps the list stable
    // between calls.
    for (const auto& row :
         s.query(std::string(kSelect) +
                     "WHERE s.user_id = $1 ORDER BY s.start_date, s.created_at, s.id",
                 {user_id}))
        out.push_back(from_row(row));
    return out;
}

std::optional<Schedule> find_schedule(storage::Session& s, const std::string& user_id,
                                      const std::string& id) {
    auto row =
        s.query_one(std::string(kSelect) + "WHERE s.user_id = $1 AND s.id = $2", {user_id, id});
    if (!row) return std::nullopt;
    return from_row(*row);
}

// Takes no user id, so the caller must already know whose task it is. A task whose slots are all
// cancelled gives nullopt.
std::optional<Schedule> current_schedule_of(storage::Session& s, const std::string& task_id) {
    auto row =
        s.query_one(std::string(kSelect) + "WHERE s.task_id = $1 AND s.is_canceled = 0", {task_id});
    if (!row) return std::nullopt;
    return from_row(*row);
}

void insert_schedule(storage::Session& s, const Schedule& sc) {
    // A task's slot is stored with a null category even when `sc` has one, because reads take it
    // from the task; a stored copy would go stale when the task moves to another category.
    s.execute(
        "INSERT INTO schedules (id, user_id, task_id, title, type, category_id, is_canceled, "
        "start_date, end_date, created_at, updated_at) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
        {sc.id, sc.user_id, sc.task_id, sc.title, sc.type,
         sc.task_id ? std::nullopt : sc.category_id, sc.is_canceled ? "1" : "0", sc.start_date,
         sc.end_date, sc.created_at, sc.updated_at});
}

// Writes the two dates and updated_at only; other fields changed in `sc` are not stored.
void save_schedule_dates(storage::Session& s, const Schedule& sc) {
    s.execute(
        "UPDATE schedules SET start_date = $3, end_date = $4, updated_at = $5 "
        "WHERE user_id = $1 AND id = $2",
        {sc.user_id, sc.id, sc.start_date, sc.end_date, sc.updated_at});
}

void cancel_schedule(storage::Session& s, const std::string& id, const std::string& now) {
    // The row stays in list_schedules but no longer counts as the task's current slot or as busy
    // time.
    s.execute("UPDATE schedules SET is_canceled = 1, updated_at = $2 WHERE id = $1", {id, now});
}

bool delete_schedule(storage::Session& s, const std::string& user_id, const std::string& id) {
    // False when no row matched, be the id unknown or another user's.
    return s.execute("DELETE FROM schedules WHERE user_id = $1 AND id = $2", {user_id, id}) > 0;
}

std::vector<BusySlot> current_slots_between(storage::Session& s, const std::string& user_id,
                                            const std::string& from, const std::string& to) {
    std::vector<BusySlot> out;
    // Two spans overlap when each starts before the other ends. For a window of 10:00 to 11:00 a
    // slot of 09:30 to 10:30 counts, but one ending at 10:00 or starting at 11:00 only touches it
    // and does not. The slots come in no set order.
    for (const auto& row :
         s.query("SELECT task_id, start_date, end_date FROM schedules WHERE user_id = $1 AND "
                 "is_canceled = 0 AND start_date < $3 AND end_date > $2",
                 {user_id, from, to}))
        out.push_back({row.at(0), row.text(1), row.text(2)});
    return out;
}

}  // namespace velmirano::domain
