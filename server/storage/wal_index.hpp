#pragma once
// SQLite counts the commits of every process in the header of the database's shared WAL index,
// which each process maps into memory. Reading that header tells whether anything was committed
// since the last reading, without a query, a transaction or a file lock.

#include <sqlite3.h>

#include <cstdint>
#include <optional>

#include "storage/database.hpp"

namespace velmirano::storage {

class WalIndexHeader {
  public:
    /// The header as SQLite maps it for `db`'s main database: nullopt unless the database is in
    /// WAL mode with an index shared between processes. It stays valid while `db` is open.
    static std::optional<WalIndexHeader> of(sqlite3* db);

    /// nullopt while a commit is writing the header.
    std::optional<ChangeMark> mark() const;

  private:
    explicit WalIndexHeader(std::uint32_t* words) : words_(words) {}

    std::uint32_t* words_;  // written by SQLite in any process; only ever loaded atomically here
};

}  // namespace velmirano::storage
