#pragma once
// Where a database that does not answer in time becomes an answer of its own.

#include <chrono>

#include "http/server.hpp"

namespace velmirano::routes {

/// Bounds the database calls of an answer and turns a database that did not answer in time, or
/// cannot be reached, into 503 DATABASE_UNAVAILABLE with Retry-After, and a full disk into 507
/// STORAGE_FULL. Called when the request
/// arrives: work on the database's pool gets one deadline for all its calls, `timeout` from now,
/// time in the queue included; work on the other pools waits on more than the database, so each
/// of its calls gets the database's own timeout.
http::Answer with_database_deadline(http::Answer answer, std::chrono::milliseconds timeout);

}  // namespace velmirano::routes
