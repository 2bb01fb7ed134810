#pragma once

#include "storage/database.hpp"

namespace velmirano::storage {

/// The embedded engine: one file in WAL mode, foreign keys on, writes serialised by SQLite.
std::unique_ptr<Database> open_sqlite(const std::string& path, std::size_t pool_size);

}  // namespace velmirano::storage
