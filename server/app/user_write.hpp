#pragma once
// The write transaction of a planner change: the user's planner is locked for its length, and the
// work either finishes or fails, in which case nothing it wrote is kept. Batches are
// all-or-nothing this way.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/result.hpp"
#include "domain/tasks.hpp"
#include "storage/database.hpp"

namespace velmirano::app {

/// Runs `work(session) -> Result<T, E>` in one write transaction with the user's planner locked.
/// A failure rolls back everything the work wrote and is answered as it came.
template <class Work>
auto write_for_user(storage::Database& db, const std::string& user_id, Work&& work)
    -> std::invoke_result_t<Work&, storage::Session&> {
    using Answer = std::invoke_result_t<Work&, storage::Session&>;
    struct Rollback {};
    std::optional<Answer> answer;
    try {
        db.write([&](storage::Session& s) {
            answer.reset();
            domain::lock_user_planner(s, user_id);
            answer.emplace(work(s));
            if (!*answer) throw Rollback{};
        });
    } catch (const Rollback&) {
    }
    return std::move(*answer);
}

/// The item a batch stopped at, by position, and why.
template <class E>
struct BatchFailure {
    std::size_t index;
    E error;
};

/// Runs `one(session, item) -> Result<Out, E>` for every item, in order, in one write transaction
/// with the user's planner locked. Answers every item's result, or — at the first failure — rolls
/// all of them back and answers that failure with its item's position.
template <class Item, class One>
auto all_or_none(storage::Database& db, const std::string& user_id, const std::vector<Item>& items,
                 One&& one) {
    using Step = std::invoke_result_t<One&, storage::Session&, const Item&>;
    using Out = std::remove_cvref_t<decltype(std::declval<Step&>().value())>;
    using Error = std::remove_cvref_t<decltype(std::declval<Step&>().error())>;
    using Answer = Result<std::vector<Out>, BatchFailure<Error>>;
    return write_for_user(db, user_id, [&](storage::Session& s) -> Answer {
        std::vector<Out> done;
        done.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto step = one(s, items[i]);
            if (!step) return fail(BatchFailure<Error>{i, step.error()});
            done.push_back(std::move(*step));
        }
        return done;
    });
}

/// Deletes one record of the user by id; false when the user has no such record.
using DeleteOne = bool (*)(storage::Session&, const std::string& user_id, const std::string& id);

/// Deletes every listed record of the user, or none: when an id is not one of the user's, answers
/// its position.
std::optional<std::size_t> delete_all_or_none(storage::Database& db, const std::string& user_id,
                                              const std::vector<std::string>& ids,
                                              DeleteOne remove);

enum class DeleteError {
    not_found,  // the user has no such record
    stale,      // the record changed since the caller read it (If-Match)
};

/// The current ETag of one of the user's records, or nothing when the user has no such record.
using EtagOf = std::optional<std::string> (*)(storage::Session&, const std::string& user_id,
                                              const std::string& id);

/// Deletes one record of the user; with an `if_match` (an If-Match header's value), only when the
/// record's ETag is still one it lists.
std::optional<DeleteError> delete_one(storage::Database& db, const std::string& user_id,
                                      const std::string& id, std::string_view if_match,
                                      EtagOf etag_of, DeleteOne remove);

}  // namespace velmirano::app
