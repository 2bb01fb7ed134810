#pragma once
// Readers for the parts of planner request bodies that several route tables share.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/json_body.hpp"
#include "util/clock.hpp"

namespace velmirano::routes {

/// A list of ids, each a text, with duplicates kept once (in first-seen order). Required.
std::vector<std::string> read_ids(http::JsonBody& in, std::string_view key);

/// An instant field (ISO 8601 with "Z" or an offset): absent or null → nothing; anything else
/// that is not an instant is a refusal.
std::optional<Instant> read_instant(http::JsonBody& in, std::string_view key, bool required);

}  // namespace velmirano::routes
