#include "app/user_write.hpp"

namespace velmirano::app {

std::optional<std::size_t> delete_all_or_none(storage::Database& db, const std::string& user_id,
                                              const std::vector<std::string>& ids,
                                              DeleteOne remove) {
    struct Missing {};
    auto done = all_or_none(
        db, user_id, ids, [&](storage::Session& s, const std::string& id) -> Result<bool, Missing> {
            if (!remove(s, user_id, id)) return fail(Missing{});
            return true;
        });
    if (done) return std::nullopt;
    return done.error().index;
}

}  // namespace velmirano::app
