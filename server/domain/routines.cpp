/*
 * Stores each user's routines and the links from group names to them, and renders both as JSON.
 * Rows become Routine values through from_row, which both plain selects and the mapping join use.
 * Every write here also bumps the owner's data version in the same session; the deletes do so only
 * when a row really went. Queries filter by user id, so an id belonging to somebody else is simply
 * not found.
 */
#include "domain/routines.hpp"

#include "domain/users.hpp"
#include "util/ids.hpp"

namespace velmirano::domain {
namespace {

// from_row reads by position, and insert_routine binds $1 to $8 in this order, so a change here
// must be made in both.
constexpr const char* kColumns =
    "id, user_id, name, start_time, end_time, kind, created_at, updated_at";

// `at` is the column where the routine starts, which lets a joined row carry one behind other
// columns. The two times are read with at() because they may be null.
Routine from_row(const storage::Row& r, std::size_t at = 0) {
    return Routine{r.text(at),   r.text(at + 1), r.text(at + 2), r.at(at + 3),
                   r.at(at + 4), r.text(at + 5), r.text(at + 6), r.text(at + 7)};
}

nlohmann::json nullable(const std::optional<std::string>& v) {
    // An absent value becomes JSON null, so its key stays in the object.
    return v ? nlohmann::json(*v) : nlohmann::json();
}

}  // namespace

// Exact match, with case and spaces counting; an empty kind is refused.
bool is_routine_kind(std::string_view kind) {
    return kind == "preference" || kind == "blocked";
}

nlohmann::json routine_json(const Routine& r) {
    return {{"id", r.id},
            {"userId", r.user_id},
            {"name", r.name},
            {"startTime", nullable(r.start_time)},
            {"endTime", nullable(r.end_time)},
            {"kind", r.kind},
            {"createdAt", r.created_at},
            {"updatedAt", r.updated_at}};
}

std::vector<Routine> list_routines(storage::Session& s, const std::string& user_id) {
    std::vector<Routine> out;
    // created_at and id break ties between equal positions, so the order is the same on every
    // call.
    for (const auto& row :
         s.query(std::string("SELECT ") + kColumns +
                     " FROM routines WHERE user_id = $1 ORDER BY position, created_at, id",
                 {user_id}))
        out.push_back(from_row(row));
    return out;
}

std::optional<Routine> find_routine(storage::Session& s, const std::string& user_id,
                                    const std::string& id) {
    // Asking for both ids means the caller needs no separate ownership check.
    auto row = s.query_one(
        std::string("SELECT ") + kColumns + " FROM routines WHERE user_id = $1 AND id = $2",
        {user_id, id});
    if (!row) return std::nullopt;
    return from_row(*row);
}

void insert_routine(storage::Session& s, const Routine& r) {
    bump_data_version(s, r.user_id);
    // A new routine goes to the end of the user's list: with positions 1, 2 and 5 it gets 6, and
    // the first one gets 1 because COALESCE turns the missing maximum into 0.
    s.execute(
        "INSERT INTO routines (" + std::string(kColumns) +
            ", position) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, "
            "(SELECT COALESCE(MAX(position), 0) + 1 FROM routines WHERE user_id = $2))",
        {r.id, r.user_id, r.name, r.start_time, r.end_time, r.kind, r.created_at, r.updated_at});
}

void update_routine(storage::Session& s, const Routine& r) {
    bump_data_version(s, r.user_id);
    // position and created_at are left alone, so an edited routine keeps its place in the list.
    s.execute(
        "UPDATE routines SET name = $3, start_time = $4, end_time = $5, kind = $6, updated_at = $7 "
        "WHERE user_id = $1 AND id = $2",
        {r.user_id, r.id, r.name, r.start_time, r.end_time, r.kind, r.updated_at});
}

bool delete_routine(storage::Session& s, const std::string& user_id, const std::string& id) {
    // execute answers the number of rows touched; at zero nothing changed, so the version stays as
    // it was.
    if (s.execute("DELETE FROM routines WHERE user_id = $1 AND id = $2", {user_id, id}) == 0)
        return false;
    bump_data_version(s, user_id);
    return true;
}

nlohmann::json list_mappings_json(storage::Session& s, const std::string& user_id) {
    auto out = nlohmann::json::array();
    // The first six columns are the link's and the routine's eight follow in kColumns order, which
    // is why from_row starts at 6 below. Both tables have id, user_id and the two timestamps, so
    // the names need their prefixes.
    for (const auto& row :
         s.query("SELECT m.id, m.user_id, m.group_name, m.routine_id, m.created_at, m.updated_at, "
                 "r.id, r.user_id, "
                 "r.name, r.start_time, r.end_time, r.kind, r.created_at, r.updated_at "
                 "FROM group_routine_mappings m JOIN routines r ON r.id = m.routine_id "
                 "WHERE m.user_id = $1 ORDER BY m.created_at, m.id",
                 {user_id})) {
        out.push_back({{"id", row.text(0)},
                       {"userId", row.text(1)},
                       {"groupName", row.text(2)},
                       {"routineId", row.text(3)},
                       {"routine", routine_json(from_row(row, 6))},
                       {"createdAt", row.text(4)},
                       {"updatedAt", row.text(5)}});
    }
    return out;
}

// Looks the link up by user and group name, then updates or inserts. The user is taken from the
// routine, so a link belongs to the routine's owner.
std::pair<nlohmann::json, bool> set_mapping(storage::Session& s, const Routine& routine,
                                            const std::string& group_name, const std::string& now) {
    bump_data_version(s, routine.user_id);
    auto existing = s.query_one(
        "SELECT id, created_at FROM group_routine_mappings WHERE user_id = $1 AND group_name = $2",
        {routine.user_id, group_name});
    // Linking a name again keeps the link's id and creation time; only the routine and updated_at
    // change.
    std::string id = existing ? existing->text(0) : new_uuid();
    std::string created = existing ? existing->text(1) : now;
    if (existing) {
        s.execute(
            "UPDATE group_routine_mappings SET routine_id = $2, updated_at = $3 WHERE id = $1",
            {id, routine.id, now});
    } else {
        s.execute(
            "INSERT INTO group_routine_mappings (id, user_id, group_name, routine_id, created_at, "
            "updated_at) "
            "VALUES ($1, $2, $3, $4, $5, $6)",
            {id, routine.user_id, group_name, routine.id, now, now});
    }
    // Built from the values just written, without reading the row back, in the same shape
    // list_mappings_json gives.
    nlohmann::json mapping = {{"id", id},
                              {"userId", routine.user_id},
                              {"groupName", group_name},
                              {"routineId", routine.id},
                              {"routine", routine_json(routine)},
                              {"createdAt", created},
                              {"updatedAt", now}};
    // True only when the link was inserted.
    return {mapping, !existing};
}

bool delete_mapping(storage::Session& s, const std::string& user_id,
                    const std::string& group_name) {
    // Removes only the link; the routine it pointed to stays.
    if (s.execute("DELETE FROM group_routine_mappings WHERE user_id = $1 AND group_name = $2",
                  {user_id, group_name}) == 0)
        return false;
    bump_data_version(s, user_id);
    return true;
}

}  // namespace velmirano::domain
