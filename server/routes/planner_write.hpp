#pragma once
// The write transaction of a planner request: the user's planner is locked for its length, and
// the work either finishes or refuses, in which case nothing it wrote is kept (batches are
// all-or-nothing this way).

#include <optional>
#include <string>

#include "domain/tasks.hpp"
#include "http/request.hpp"
#include "http/response.hpp"
#include "storage/database.hpp"

namespace velmirano::routes {

/// Runs `work(session) -> std::optional<http::Response>` in one write transaction. A returned
/// response is a refusal: everything is rolled back and the response answered.
template <class Work>
std::optional<http::Response> write_for_user(storage::Database& db, const std::string& user_id,
                                             Work&& work) {
    struct Refusal {
        http::Response response;
    };
    try {
        db.write([&](storage::Session& s) {
            domain::lock_user_planner(s, user_id);
            if (auto refused = work(s)) throw Refusal{std::move(*refused)};
        });
    } catch (Refusal& r) {
        return std::move(r.response);
    }
    return std::nullopt;
}

/// Deletes one record of the user by id; false when the user has no such record.
using DeleteOne = bool (*)(storage::Session&, const std::string& user_id, const std::string& id);

/// A batch delete ({"ids": […]}): every record goes, or — when one id is not the user's, which
/// answers `not_found()` — none.
http::Response delete_all_or_none(storage::Database& db, http::Request& req, DeleteOne remove,
                                  http::Response (*not_found)());

}  // namespace velmirano::routes
