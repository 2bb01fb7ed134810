/*
 * Both deletes run inside the user's locked write transaction and turn its Result around for the
 * caller: success comes back as nullopt, failure as the value. The lookup and the removal are
 * function pointers passed in, so the code here depends on no particular kind of record.
 */
#include "app/user_write.hpp"

#include "util/etag.hpp"

namespace velmirano::app {

std::optional<std::size_t> delete_all_or_none(storage::Database& db, const std::string& user_id,
                                              const std::vector<std::string>& ids,
                                              DeleteOne remove) {
    // Empty because a failed removal has one cause; the batch adds the position, which is all the
    // caller gets.
    struct Missing {};
    auto done = all_or_none(
        db, user_id, ids, [&](storage::Session& s, const std::string& id) -> Result<bool, Missing> {
            if (!remove(s, user_id, id)) return fail(Missing{});
            return true;
        });
    if (done) return std::nullopt;
    return done.error().index;
}

std::optional<DeleteError> delete_one(storage::Database& db, const std::string& user_id,
                                      const std::string& id, std::string_view if_match,
                                      EtagOf etag_of, DeleteOne remove) {
    auto done = write_for_user(db, user_id, [&](storage::Session& s) -> Result<bool, DeleteError> {
        // The ETag is read in the transaction that deletes, after the planner lock is taken, so a
        // writer using the same lock cannot change the record between check and removal. An empty
        // `if_match` skips the check.
        if (!if_match.empty()) {
            auto etag = etag_of(s, user_id, id);
            if (!etag) return fail(DeleteError::not_found);
            if (!if_match_allows(if_match, *etag)) return fail(DeleteError::stale);
        }
        if (!remove(s, user_id, id)) return fail(DeleteError::not_found);
        return true;
    });
    if (done) return std::nullopt;
    return done.error();
}

}  // namespace velmirano::app
