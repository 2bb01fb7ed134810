#pragma once
// Every conditional request for a list asks for its user's data version. Between two commits to
// the database that answer cannot change, so it is read from the database once per commit.

#include <cstddef>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "storage/database.hpp"

namespace velmirano::app {

/// The users' data versions, each kept until anything is committed to the database by any
/// process. Without a change mark from the engine every call reads the database. At most
/// `capacity` users are kept: when full, the store starts again empty.
class UserVersions {
  public:
    explicit UserVersions(storage::Database& db, std::size_t capacity = 65536)
        : db_(db), capacity_(capacity) {}

    /// nullopt when the user does not exist.
    std::optional<long long> current(const std::string& user_id);

    std::size_t size() const;

  private:
    storage::Database& db_;
    std::size_t capacity_;
    mutable std::shared_mutex mutex_;
    storage::ChangeMark mark_;  // the database's mark when every kept version was read
    std::unordered_map<std::string, long long> versions_;
};

}  // namespace velmirano::app
