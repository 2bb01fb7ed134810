#pragma once
// The brake on accounts made from one client address: without it one client can fill the
// database with accounts.

#include <string>

#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

/// Counts a sign-up from the address, in one step with the check: false (nothing counted) when
/// the address already made `limit` sign-ups in the last 15 minutes. A limit of 0 admits all.
/// Counted on several servers sharing one database alike.
bool admit_sign_up(storage::Database& db, const std::string& client_address, long long limit,
                   Instant now);

}  // namespace velmirano::app
