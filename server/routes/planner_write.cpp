/*
 * Deletes a list of records in one write transaction. The ids are read and checked first, so a
 * malformed body is refused before the user's planner is locked.
 */
#include "routes/planner_write.hpp"

#include "http/json_body.hpp"
#include "routes/planner_input.hpp"

namespace velmirano::routes {

http::Response delete_all_or_none(storage::Database& db, http::Request& req, DeleteOne remove,
                                  http::Response (*not_found)()) {
    http::JsonBody in(req);
    auto ids = read_ids(in, "ids");
    if (in.failure()) return *in.failure();
    auto refused =
        write_for_user(db, req.user_id, [&](storage::Session& s) -> std::optional<http::Response> {
            // Returning a response makes write_for_user throw, which undoes the deletions already
            // done in this loop.
            for (const auto& id : ids)
                if (!remove(s, req.user_id, id)) return not_found();
            return std::nullopt;
        });
    if (refused) return *refused;
    return http::no_content();
}

}  // namespace velmirano::routes
