#pragma once

#include "storage/database.hpp"

namespace velmirano::storage {

/// The multi-user engine: a pool of libpqxx connections to one PostgreSQL database, which several
/// server instances may share.
std::unique_ptr<Database> open_postgres(const std::string& url, std::size_t pool_size);

}  // namespace velmirano::storage
