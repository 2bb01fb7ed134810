#pragma once

#include "storage/database.hpp"

namespace velmirano::storage {

/// Brings the schema to the newest version. Safe when several servers start at once on one
/// PostgreSQL database: the upgrade runs under a lock, and each version is applied exactly once.
void migrate(Database& db);

}  // namespace velmirano::storage
