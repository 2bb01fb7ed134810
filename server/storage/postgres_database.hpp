#pragma once

#include <chrono>

#include "storage/database.hpp"

namespace velmirano::storage {

/// The multi-user engine: a pool of libpqxx connections to one PostgreSQL database, which several
/// server instances may share. Connections are made when needed; a call that outlives its
/// deadline (`timeout`, or the thread's `Deadline`) fails with `Unavailable` and its connection
/// is dropped.
std::unique_ptr<Database> open_postgres(const std::string& url, std::size_t pool_size,
                                        std::chrono::milliseconds timeout);

}  // namespace velmirano::storage
